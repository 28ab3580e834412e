/*
 * Makes bold Helvetica, 20 points and black the label's defaults, which win over layout values.
 */
#include "QVTemplate/ui/base/label/CSmallBlackMenuItemLabel.h"

namespace QVTemplate { namespace ui {

CSmallBlackMenuItemLabel::CSmallBlackMenuItemLabel()
{
    SetDefaultFontName("media/fonts/Helvetica-Bold.ttf");
    SetDefaultFontSize(20);
    SetDefaultColor(engine::Color3B(0, 0, 0));
}

}} // namespace QVTemplate::ui
