#pragma once
#include "blackjack/ui/animation/event/CBJTableEventStep.h"

namespace blackjack
{
namespace ui
{

// A hit: the card dealt to the hand; a bust ends the hand and moves the turn on.
class CBJActionHit : public CBJTableEventStep
{
public:
    static CBJActionHit* Create(CBJInGameView* view, const storage::CBJGameInfoPtr& gameInfo,
                                const PlayerPtr& player, const Poco::SharedPtr<storage::CBJCard>& card,
                                int hand);
    bool Run(CBJAnimationQueue* queue) override;

private:
    CBJActionHit(CBJInGameView* view, const storage::CBJGameInfoPtr& gameInfo, const PlayerPtr& player,
                 const Poco::SharedPtr<storage::CBJCard>& card, int hand);
    PlayerPtr m_spPlayer;
    Poco::SharedPtr<storage::CBJCard> m_spCard;
    int m_iHand;
};

} // namespace ui
} // namespace blackjack
