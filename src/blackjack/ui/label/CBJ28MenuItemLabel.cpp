/*
 * Presets the bold font, 28 points and white when the label is constructed.
 */
#include "blackjack/ui/label/CBJ28MenuItemLabel.h"

namespace blackjack
{
namespace ui
{

CBJ28MenuItemLabel::CBJ28MenuItemLabel()
{
    SetDefaultFontName("media/fonts/Helvetica-Bold.ttf");
    SetDefaultFontSize(28);
    SetDefaultColor(engine::Color3B(255, 255, 255));
}

} // namespace ui
} // namespace blackjack
