/*
 * Presets only the bold font; create() hands over to MakeLabel, which runs this constructor before
 * init().
 */
#include "blackjack/ui/label/CBJDefaultFontLabel.h"
#include "blackjack/ui/label/MakeLabel.h"

namespace blackjack
{
namespace ui
{

CBJDefaultFontLabel::CBJDefaultFontLabel()
{
    SetDefaultFontName("media/fonts/Helvetica-Bold.ttf");
}

CBJDefaultFontLabel* CBJDefaultFontLabel::create()
{
    return MakeLabel<CBJDefaultFontLabel>();
}

} // namespace ui
} // namespace blackjack
