/*
 * Declares a label that adds only a constructor to CLabel and names CLabelLoader as its loader
 * through TNodeBindable.
 */
#pragma once
#include "QVTemplate/ui/base/TNodeBindable.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/base/label/CLabelLoader.h"

namespace QVTemplate { namespace ui {

// Button text: 25 points, white.
class CMediumMenuItemLabel : public CLabel, public TNodeBindable<CMediumMenuItemLabel, CLabelLoader>
{
public:
    CMediumMenuItemLabel();
};

}} // namespace QVTemplate::ui
