/*
 * Sets the font default that CLabel::init() applies when the label loads.
 */
#include "QVTemplate/ui/base/label/CBoldFontLabel.h"

namespace QVTemplate { namespace ui {

CBoldFontLabel::CBoldFontLabel()
{
    SetDefaultFontName("media/fonts/Helvetica-Bold.ttf");
}

}} // namespace QVTemplate::ui
