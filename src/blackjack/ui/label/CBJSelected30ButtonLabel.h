#pragma once
#include "QVTemplate/ui/base/TNodeBindable.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/base/label/CLabelLoader.h"

namespace blackjack
{
namespace ui
{

// Selected button text: 30 points, near black.
class CBJSelected30ButtonLabel
    : public QVTemplate::ui::CLabel,
      public QVTemplate::ui::TNodeBindable<CBJSelected30ButtonLabel, QVTemplate::ui::CLabelLoader>
{
public:
    CBJSelected30ButtonLabel();
};

} // namespace ui
} // namespace blackjack
