#pragma once
#include "blackjack/ui/animation/CBJAnimation.h"

namespace blackjack
{
namespace ui
{

// A vibration at its place in the table's picture.
class CBJActionVibrate : public CBJAnimation
{
public:
    static CBJActionVibrate* Create();
    bool Run(CBJAnimationQueue* queue) override;
};

} // namespace ui
} // namespace blackjack
