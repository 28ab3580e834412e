#pragma once
#include "blackjack/ui/animation/CBJAnimation.h"
#include "blackjack/ui/animation/TBJRefCountPtr.h"
#include "engine/base/Geometry.h"

#include <vector>

namespace engine
{
class Sprite;
}

namespace blackjack
{
namespace ui
{

class CBJChipLayer;

// Chip stacks move to a winner (or the dealer) while their shown chips fade out.
class CBJAnimationWinChips : public CBJAnimation
{
public:
    static CBJAnimationWinChips* Create(const std::vector<CBJChipLayer*>& stacks, const engine::Point& target);
    bool Run(CBJAnimationQueue* queue) override;

protected:
    CBJAnimationWinChips(const std::vector<CBJChipLayer*>& stacks, const engine::Point& target);
    std::vector<TBJRefCountPtr<CBJChipLayer>> m_vStacks;
    engine::Point m_target;
};

} // namespace ui
} // namespace blackjack
