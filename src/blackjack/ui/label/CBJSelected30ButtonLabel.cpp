/*
 * Presets the bold font, 30 points and near black when the label is constructed.
 */
#include "blackjack/ui/label/CBJSelected30ButtonLabel.h"

namespace blackjack
{
namespace ui
{

CBJSelected30ButtonLabel::CBJSelected30ButtonLabel()
{
    SetDefaultFontName("media/fonts/Helvetica-Bold.ttf");
    SetDefaultFontSize(30);
    SetDefaultColor(engine::Color3B(46, 44, 41));
}

} // namespace ui
} // namespace blackjack
