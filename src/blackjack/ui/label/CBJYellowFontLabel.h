/*
 * Declares a label that gives TNodeBindable its own type and the label loader; only the
 * constructor is its own.
 */
#pragma once
#include "QVTemplate/ui/base/TNodeBindable.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/base/label/CLabelLoader.h"

namespace blackjack
{
namespace ui
{

// Yellow text.
class CBJYellowFontLabel
    : public QVTemplate::ui::CLabel,
      public QVTemplate::ui::TNodeBindable<CBJYellowFontLabel, QVTemplate::ui::CLabelLoader>
{
public:
    CBJYellowFontLabel();
};

} // namespace ui
} // namespace blackjack
