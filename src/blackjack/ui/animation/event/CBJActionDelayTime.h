#pragma once
#include "blackjack/ui/animation/CBJAnimation.h"

namespace blackjack
{
namespace ui
{

// A pause in the table's picture.
class CBJActionDelayTime : public CBJAnimation
{
public:
    static CBJActionDelayTime* Create(float seconds);
    bool Run(CBJAnimationQueue* queue) override;

private:
    explicit CBJActionDelayTime(float seconds);
};

} // namespace ui
} // namespace blackjack
