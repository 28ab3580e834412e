/*
 * Presets the bold font, 25 points and white; create() goes through MakeLabel, so these defaults
 * are in place before init() runs.
 */
#include "blackjack/ui/label/CBJNormalMenuItemLabel.h"
#include "blackjack/ui/label/MakeLabel.h"

namespace blackjack
{
namespace ui
{

CBJNormalMenuItemLabel::CBJNormalMenuItemLabel()
{
    SetDefaultFontName("media/fonts/Helvetica-Bold.ttf");
    SetDefaultFontSize(25);
    SetDefaultColor(engine::Color3B(255, 255, 255));
}

CBJNormalMenuItemLabel* CBJNormalMenuItemLabel::create()
{
    return MakeLabel<CBJNormalMenuItemLabel>();
}

} // namespace ui
} // namespace blackjack
