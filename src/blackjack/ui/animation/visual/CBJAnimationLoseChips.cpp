#include "blackjack/ui/animation/visual/CBJAnimationLoseChips.h"

#include "blackjack/ui/layer/CBJChipLayer.h"

namespace blackjack
{
namespace ui
{

CBJAnimationLoseChips::CBJAnimationLoseChips(CBJChipLayer* chips, const engine::Point& target)
    : CBJAnimationWinChips({chips}, target)
{
}

CBJAnimationLoseChips* CBJAnimationLoseChips::Create(CBJChipLayer* chips, const engine::Point& target)
{
    auto* step = new CBJAnimationLoseChips(chips, target);
    step->autorelease();
    return step;
}

} // namespace ui
} // namespace blackjack
