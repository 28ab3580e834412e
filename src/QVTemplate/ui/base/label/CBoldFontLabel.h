#pragma once
#include "QVTemplate/ui/base/TNodeBindable.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/base/label/CLabelLoader.h"

namespace QVTemplate { namespace ui {

// Only the font is fixed; size and colour come from the layout file.
class CBoldFontLabel : public CLabel, public TNodeBindable<CBoldFontLabel, CLabelLoader>
{
public:
    CBoldFontLabel();
};

}} // namespace QVTemplate::ui
