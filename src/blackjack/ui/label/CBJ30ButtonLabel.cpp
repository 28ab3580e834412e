/*
 * Presets the bold font, 30 points and white when the label is constructed.
 */
#include "blackjack/ui/label/CBJ30ButtonLabel.h"

namespace blackjack
{
namespace ui
{

CBJ30ButtonLabel::CBJ30ButtonLabel()
{
    SetDefaultFontName("media/fonts/Helvetica-Bold.ttf");
    SetDefaultFontSize(30);
    SetDefaultColor(engine::Color3B(255, 255, 255));
}

} // namespace ui
} // namespace blackjack
