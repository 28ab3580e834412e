/*
 * Makes bold Helvetica, 23 points and black the label's defaults, which win over layout values.
 */
#include "QVTemplate/ui/base/label/CMediumBlackMenuItemLabel.h"

namespace QVTemplate { namespace ui {

CMediumBlackMenuItemLabel::CMediumBlackMenuItemLabel()
{
    SetDefaultFontName("media/fonts/Helvetica-Bold.ttf");
    SetDefaultFontSize(23);
    SetDefaultColor(engine::Color3B(0, 0, 0));
}

}} // namespace QVTemplate::ui
