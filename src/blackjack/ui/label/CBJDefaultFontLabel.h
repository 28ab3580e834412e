#pragma once
#include "QVTemplate/ui/base/TNodeBindable.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/base/label/CLabelLoader.h"

namespace blackjack
{
namespace ui
{

// The table's text in its bold font; size and colour from the layout.
class CBJDefaultFontLabel
    : public QVTemplate::ui::CLabel,
      public QVTemplate::ui::TNodeBindable<CBJDefaultFontLabel, QVTemplate::ui::CLabelLoader>
{
public:
    // Initialised and autoreleased; null when initialisation fails.
    static CBJDefaultFontLabel* create();

    CBJDefaultFontLabel();
};

} // namespace ui
} // namespace blackjack
