#pragma once
#include "blackjack/ui/animation/visual/CBJAnimationWinChips.h"

namespace blackjack
{
namespace ui
{

// A lost stack goes to the dealer, fading out.
class CBJAnimationLoseChips : public CBJAnimationWinChips
{
public:
    static CBJAnimationLoseChips* Create(CBJChipLayer* chips, const engine::Point& target);

private:
    CBJAnimationLoseChips(CBJChipLayer* chips, const engine::Point& target);
};

} // namespace ui
} // namespace blackjack
