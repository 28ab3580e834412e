/*
 * Presets font, size and colour, so CLabelLoader skips a file's values for all three.
 */
#include "QVTemplate/ui/base/label/CDefaultMenuItemLabel.h"

namespace QVTemplate { namespace ui {

CDefaultMenuItemLabel::CDefaultMenuItemLabel()
{
    SetDefaultFontName("media/fonts/Helvetica-Bold.ttf");
    SetDefaultFontSize(30);
    SetDefaultColor(engine::Color3B(255, 255, 255));
}

}} // namespace QVTemplate::ui
