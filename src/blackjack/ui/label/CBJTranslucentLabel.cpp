/*
 * Presets the bold font and opacity 102 of 255, which is 40 %.
 */
#include "blackjack/ui/label/CBJTranslucentLabel.h"

namespace blackjack
{
namespace ui
{

CBJTranslucentLabel::CBJTranslucentLabel()
{
    SetDefaultFontName("media/fonts/Helvetica-Bold.ttf");
    SetDefaultOpacity(102);
}

} // namespace ui
} // namespace blackjack
