/*
 * Presets the bold font, 25 points and black; create() goes through MakeLabel, so these defaults
 * are in place before init() runs.
 */
#include "blackjack/ui/label/CBJSelectedMenuItemLabel.h"
#include "blackjack/ui/label/MakeLabel.h"

namespace blackjack
{
namespace ui
{

CBJSelectedMenuItemLabel::CBJSelectedMenuItemLabel()
{
    SetDefaultFontName("media/fonts/Helvetica-Bold.ttf");
    SetDefaultFontSize(25);
    SetDefaultColor(engine::Color3B(0, 0, 0));
}

CBJSelectedMenuItemLabel* CBJSelectedMenuItemLabel::create()
{
    return MakeLabel<CBJSelectedMenuItemLabel>();
}

} // namespace ui
} // namespace blackjack
