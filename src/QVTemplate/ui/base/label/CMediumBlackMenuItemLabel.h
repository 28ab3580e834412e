#pragma once
#include "QVTemplate/ui/base/TNodeBindable.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/base/label/CLabelLoader.h"

namespace QVTemplate { namespace ui {

// Button text: 23 points, black. Made by code only.
class CMediumBlackMenuItemLabel : public CLabel, public TNodeBindable<CMediumBlackMenuItemLabel, CLabelLoader>
{
public:
    CMediumBlackMenuItemLabel();
};

}} // namespace QVTemplate::ui
