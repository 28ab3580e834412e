/*
 * Makes bold Helvetica, 20 points and white the defaults that win over layout values.
 */
#include "QVTemplate/ui/base/label/CSmallMenuItemLabel.h"

namespace QVTemplate { namespace ui {

CSmallMenuItemLabel::CSmallMenuItemLabel()
{
    SetDefaultFontName("media/fonts/Helvetica-Bold.ttf");
    SetDefaultFontSize(20);
    SetDefaultColor(engine::Color3B(255, 255, 255));
}

}} // namespace QVTemplate::ui
