/*
 * Presets the bold font and light grey, and sets no size.
 */
#include "blackjack/ui/label/CBJGreyLabel.h"

namespace blackjack
{
namespace ui
{

CBJGreyLabel::CBJGreyLabel()
{
    SetDefaultFontName("media/fonts/Helvetica-Bold.ttf");
    SetDefaultColor(engine::Color3B(178, 178, 178));
}

} // namespace ui
} // namespace blackjack
