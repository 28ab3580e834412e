#pragma once
#include "QVTemplate/ui/base/TNodeBindable.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/base/label/CLabelLoader.h"

namespace blackjack
{
namespace ui
{

// Disabled menu item text: 25 points, dark grey.
class CBJDisableMenuItemLabel
    : public QVTemplate::ui::CLabel,
      public QVTemplate::ui::TNodeBindable<CBJDisableMenuItemLabel, QVTemplate::ui::CLabelLoader>
{
public:
    CBJDisableMenuItemLabel();
};

} // namespace ui
} // namespace blackjack
