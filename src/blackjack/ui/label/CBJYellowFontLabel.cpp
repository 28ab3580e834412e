/*
 * Presets the bold font and a yellow colour, and sets no size.
 */
#include "blackjack/ui/label/CBJYellowFontLabel.h"

namespace blackjack
{
namespace ui
{

CBJYellowFontLabel::CBJYellowFontLabel()
{
    SetDefaultFontName("media/fonts/Helvetica-Bold.ttf");
    SetDefaultColor(engine::Color3B(255, 186, 0));
}

} // namespace ui
} // namespace blackjack
