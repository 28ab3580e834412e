/*
 * Presets the bold font, 25 points and dark grey when the label is constructed.
 */
#include "blackjack/ui/label/CBJDisableMenuItemLabel.h"

namespace blackjack
{
namespace ui
{

CBJDisableMenuItemLabel::CBJDisableMenuItemLabel()
{
    SetDefaultFontName("media/fonts/Helvetica-Bold.ttf");
    SetDefaultFontSize(25);
    SetDefaultColor(engine::Color3B(80, 80, 80));
}

} // namespace ui
} // namespace blackjack
