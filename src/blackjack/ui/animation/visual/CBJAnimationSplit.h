#pragma once
#include "blackjack/ui/animation/CBJAnimation.h"
#include "blackjack/ui/animation/TBJRefCountPtr.h"
#include "engine/base/Geometry.h"

#include <vector>

namespace blackjack
{
namespace ui
{

class CBJHandLayer;

// The hands of a seat moving apart after a split, hand i to target i.
class CBJAnimationSplit : public CBJAnimation
{
public:
    static CBJAnimationSplit* Create(const std::vector<CBJHandLayer*>& hands,
                                     const std::vector<engine::Point>& targets);
    bool Run(CBJAnimationQueue* queue) override;

protected:
    CBJAnimationSplit(const std::vector<CBJHandLayer*>& hands, const std::vector<engine::Point>& targets);
    std::vector<TBJRefCountPtr<CBJHandLayer>> m_vHands;
    std::vector<engine::Point> m_vTargets;
};

} // namespace ui
} // namespace blackjack
