/*
 * Makes bold Helvetica, 30 points, white and horizontal alignment 0 (left) the defaults that win
 * over layout values.
 */
#include "QVTemplate/ui/base/label/CLargeLeftMenuItemLabel.h"

namespace QVTemplate { namespace ui {

CLargeLeftMenuItemLabel::CLargeLeftMenuItemLabel()
{
    SetDefaultFontName("media/fonts/Helvetica-Bold.ttf");
    SetDefaultFontSize(30);
    SetDefaultColor(engine::Color3B(255, 255, 255));
    SetDefaultHAlignment(0);
}

}} // namespace QVTemplate::ui
