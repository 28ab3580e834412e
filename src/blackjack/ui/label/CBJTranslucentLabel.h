/*
 * Declares a label bound through TNodeBindable to the label loader; it adds only a constructor,
 * where the opacity is set.
 */
#pragma once
#include "QVTemplate/ui/base/TNodeBindable.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/base/label/CLabelLoader.h"

namespace blackjack
{
namespace ui
{

// Text at 40 % opacity.
class CBJTranslucentLabel
    : public QVTemplate::ui::CLabel,
      public QVTemplate::ui::TNodeBindable<CBJTranslucentLabel, QVTemplate::ui::CLabelLoader>
{
public:
    CBJTranslucentLabel();
};

} // namespace ui
} // namespace blackjack
