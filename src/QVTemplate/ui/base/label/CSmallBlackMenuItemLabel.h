/*
 * Declares a label that adds only a constructor to CLabel, with the class itself and CLabelLoader
 * as TNodeBindable's arguments.
 */
#pragma once
#include "QVTemplate/ui/base/TNodeBindable.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/base/label/CLabelLoader.h"

namespace QVTemplate { namespace ui {

// Button text: 20 points, black.
class CSmallBlackMenuItemLabel : public CLabel, public TNodeBindable<CSmallBlackMenuItemLabel, CLabelLoader>
{
public:
    CSmallBlackMenuItemLabel();
};

}} // namespace QVTemplate::ui
