/*
 * Sets the font default alone, so no other default is forced here.
 */
#include "QVTemplate/ui/base/label/CMediumFontLabel.h"

namespace QVTemplate { namespace ui {

CMediumFontLabel::CMediumFontLabel()
{
    SetDefaultFontName("media/fonts/Helvetica-Bold.ttf");
}

}} // namespace QVTemplate::ui
