/*
 * Joins the label base with TNodeBindable, which takes the class itself and the label loader as
 * its template arguments.
 */
#pragma once
#include "QVTemplate/ui/base/TNodeBindable.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/base/label/CLabelLoader.h"

namespace blackjack
{
namespace ui
{

// Button text: 30 points, white.
class CBJ30ButtonLabel : public QVTemplate::ui::CLabel,
                         public QVTemplate::ui::TNodeBindable<CBJ30ButtonLabel, QVTemplate::ui::CLabelLoader>
{
public:
    CBJ30ButtonLabel();
};

} // namespace ui
} // namespace blackjack
