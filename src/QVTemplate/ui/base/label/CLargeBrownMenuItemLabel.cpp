/*
 * Makes bold Helvetica, 30 points and brown the label's defaults, which win over layout values.
 */
#include "QVTemplate/ui/base/label/CLargeBrownMenuItemLabel.h"

namespace QVTemplate { namespace ui {

CLargeBrownMenuItemLabel::CLargeBrownMenuItemLabel()
{
    SetDefaultFontName("media/fonts/Helvetica-Bold.ttf");
    SetDefaultFontSize(30);
    SetDefaultColor(engine::Color3B(149, 113, 70));
}

}} // namespace QVTemplate::ui
