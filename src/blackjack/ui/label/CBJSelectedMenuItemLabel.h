#pragma once
#include "QVTemplate/ui/base/TNodeBindable.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/base/label/CLabelLoader.h"

namespace blackjack
{
namespace ui
{

// Selected menu item text: 25 points, black.
class CBJSelectedMenuItemLabel
    : public QVTemplate::ui::CLabel,
      public QVTemplate::ui::TNodeBindable<CBJSelectedMenuItemLabel, QVTemplate::ui::CLabelLoader>
{
public:
    // Initialised and autoreleased; null when initialisation fails.
    static CBJSelectedMenuItemLabel* create();

    CBJSelectedMenuItemLabel();
};

} // namespace ui
} // namespace blackjack
