/*
 * Presets the font name, which a layout file's fontName cannot then override.
 */
#include "QVTemplate/ui/base/label/CDefaultFontLabel.h"

namespace QVTemplate { namespace ui {

CDefaultFontLabel::CDefaultFontLabel()
{
    SetDefaultFontName("Georgia-BoldMT");
}

}} // namespace QVTemplate::ui
