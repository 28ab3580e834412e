/*
 * Makes bold Helvetica, 25 points and white the defaults that win over layout values.
 */
#include "QVTemplate/ui/base/label/CMediumMenuItemLabel.h"

namespace QVTemplate { namespace ui {

CMediumMenuItemLabel::CMediumMenuItemLabel()
{
    SetDefaultFontName("media/fonts/Helvetica-Bold.ttf");
    SetDefaultFontSize(25);
    SetDefaultColor(engine::Color3B(255, 255, 255));
}

}} // namespace QVTemplate::ui
