/*
 * Declares the card-dealing step, which Create builds from parallel lists and Run turns into one
 * action per card.
 */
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

class CBJCardValueLayer;

// Deals cards: each sprite flies spinning to its target while the hand's total is hidden.
class CBJAnimationDistributeCard : public CBJAnimation
{
public:
    // Card i goes to target i, so both lists need the same length or Run returns false.
    static CBJAnimationDistributeCard* Create(CBJCardValueLayer* badge, const std::vector<engine::Sprite*>& cards,
                                              const std::vector<engine::Point>& targets);
    bool Run(CBJAnimationQueue* queue) override;

    static const int kDealSound = 2004;

private:
    CBJAnimationDistributeCard(CBJCardValueLayer* badge, const std::vector<engine::Sprite*>& cards,
                               const std::vector<engine::Point>& targets);
    TBJRefCountPtr<CBJCardValueLayer> m_spBadge;
    // Null sprites are kept here so that the indices stay aligned with m_vTargets.
    std::vector<TBJRefCountPtr<engine::Sprite>> m_vCards;
    std::vector<engine::Point> m_vTargets;
};

} // namespace ui
} // namespace blackjack
