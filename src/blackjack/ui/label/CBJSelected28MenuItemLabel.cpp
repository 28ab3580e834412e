/*
 * Presets the bold font, 28 points and near black when the label is constructed.
 */
#include "blackjack/ui/label/CBJSelected28MenuItemLabel.h"

namespace blackjack
{
namespace ui
{

CBJSelected28MenuItemLabel::CBJSelected28MenuItemLabel()
{
    SetDefaultFontName("media/fonts/Helvetica-Bold.ttf");
    SetDefaultFontSize(28);
    SetDefaultColor(engine::Color3B(46, 44, 41));
}

} // namespace ui
} // namespace blackjack
