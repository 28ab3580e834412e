#pragma once
#include "QVTemplate/ui/base/TNodeBindable.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/base/label/CLabelLoader.h"

namespace blackjack
{
namespace ui
{

// Menu item text: 28 points, white.
class CBJ28MenuItemLabel
    : public QVTemplate::ui::CLabel,
      public QVTemplate::ui::TNodeBindable<CBJ28MenuItemLabel, QVTemplate::ui::CLabelLoader>
{
public:
    CBJ28MenuItemLabel();
};

} // namespace ui
} // namespace blackjack
