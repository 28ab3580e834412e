/*
 * Declares a label whose constructor presets its look before init() applies it, leaving alignment
 * and opacity to the layout file.
 */
#pragma once
#include "QVTemplate/ui/base/TNodeBindable.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/base/label/CLabelLoader.h"

namespace QVTemplate { namespace ui {

// Button text: 30 points, white.
class CDefaultMenuItemLabel : public CLabel, public TNodeBindable<CDefaultMenuItemLabel, CLabelLoader>
{
public:
    CDefaultMenuItemLabel();
};

}} // namespace QVTemplate::ui
