/*
 * Declares a label whose whole difference from CLabel lies in its constructor's defaults;
 * TNodeBindable ties it to CLabelLoader.
 */
#pragma once
#include "QVTemplate/ui/base/TNodeBindable.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/base/label/CLabelLoader.h"

namespace QVTemplate { namespace ui {

// Button text: 20 points, white.
class CSmallMenuItemLabel : public CLabel, public TNodeBindable<CSmallMenuItemLabel, CLabelLoader>
{
public:
    CSmallMenuItemLabel();
};

}} // namespace QVTemplate::ui
