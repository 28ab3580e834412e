#pragma once
#include "QVTemplate/ui/base/TNodeBindable.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/base/label/CLabelLoader.h"

namespace QVTemplate { namespace ui {

// Only the font is fixed: the system font.
class CDefaultFontLabel : public CLabel, public TNodeBindable<CDefaultFontLabel, CLabelLoader>
{
public:
    CDefaultFontLabel();
};

}} // namespace QVTemplate::ui
