#pragma once
#include "QVTemplate/ui/base/TNodeBindable.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/base/label/CLabelLoader.h"

namespace blackjack
{
namespace ui
{

// Selected menu item text: 28 points, near black.
class CBJSelected28MenuItemLabel
    : public QVTemplate::ui::CLabel,
      public QVTemplate::ui::TNodeBindable<CBJSelected28MenuItemLabel, QVTemplate::ui::CLabelLoader>
{
public:
    CBJSelected28MenuItemLabel();
};

} // namespace ui
} // namespace blackjack
