#pragma once
#include "QVTemplate/ui/base/TNodeBindable.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/base/label/CLabelLoader.h"

namespace QVTemplate { namespace ui {

// Only the font is fixed; size and colour come from the layout file.
class CMediumFontLabel : public CLabel, public TNodeBindable<CMediumFontLabel, CLabelLoader>
{
public:
    CMediumFontLabel();
};

}} // namespace QVTemplate::ui
