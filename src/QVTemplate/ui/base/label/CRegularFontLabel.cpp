/*
 * Sets the font default alone; size and colour get none here.
 */
#include "QVTemplate/ui/base/label/CRegularFontLabel.h"

namespace QVTemplate { namespace ui {

CRegularFontLabel::CRegularFontLabel()
{
    SetDefaultFontName("media/fonts/Helvetica-Bold.ttf");
}

}} // namespace QVTemplate::ui
