#pragma once
#include "QVTemplate/ui/base/TNodeBindable.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/base/label/CLabelLoader.h"

namespace QVTemplate { namespace ui {

// Button text: 30 points, brown. Made by code only.
class CLargeBrownMenuItemLabel : public CLabel, public TNodeBindable<CLargeBrownMenuItemLabel, CLabelLoader>
{
public:
    CLargeBrownMenuItemLabel();
};

}} // namespace QVTemplate::ui
