#pragma once
#include "QVTemplate/ui/base/TNodeBindable.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/base/label/CLabelLoader.h"

namespace QVTemplate { namespace ui {

// Button text: 30 points, white, left-aligned. Made by code only.
class CLargeLeftMenuItemLabel : public CLabel, public TNodeBindable<CLargeLeftMenuItemLabel, CLabelLoader>
{
public:
    CLargeLeftMenuItemLabel();
};

}} // namespace QVTemplate::ui
