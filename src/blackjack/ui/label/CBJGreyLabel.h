/*
 * Declares a label that passes itself and the label loader to TNodeBindable; the constructor is
 * all it adds.
 */
#pragma once
#include "QVTemplate/ui/base/TNodeBindable.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/base/label/CLabelLoader.h"

namespace blackjack
{
namespace ui
{

// Grey text.
class CBJGreyLabel : public QVTemplate::ui::CLabel,
                     public QVTemplate::ui::TNodeBindable<CBJGreyLabel, QVTemplate::ui::CLabelLoader>
{
public:
    CBJGreyLabel();
};

} // namespace ui
} // namespace blackjack
