#pragma once
#include "QVTemplate/ui/base/TNodeBindable.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/base/label/CLabelLoader.h"

namespace blackjack
{
namespace ui
{

// Menu item text: 25 points, white.
class CBJNormalMenuItemLabel
    : public QVTemplate::ui::CLabel,
      public QVTemplate::ui::TNodeBindable<CBJNormalMenuItemLabel, QVTemplate::ui::CLabelLoader>
{
public:
    // Initialised and autoreleased; null when initialisation fails.
    static CBJNormalMenuItemLabel* create();

    CBJNormalMenuItemLabel();
};

} // namespace ui
} // namespace blackjack
