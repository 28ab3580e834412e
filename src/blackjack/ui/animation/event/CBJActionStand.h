#pragma once
#include "blackjack/ui/animation/event/CBJTableEventStep.h"

namespace blackjack
{
namespace ui
{

// A stand: the hand is done; the next hand of the player gets the turn, or the turn ends.
class CBJActionStand : public CBJTableEventStep
{
public:
    static CBJActionStand* Create(CBJInGameView* view, const storage::CBJGameInfoPtr& gameInfo,
                                  const PlayerPtr& player, int hand, int decisionSeconds);
    bool Run(CBJAnimationQueue* queue) override;

private:
    CBJActionStand(CBJInGameView* view, const storage::CBJGameInfoPtr& gameInfo, const PlayerPtr& player,
                   int hand, int decisionSeconds);
    PlayerPtr m_spPlayer;
    int m_iHand;
    int m_iDecisionSeconds;
};

} // namespace ui
} // namespace blackjack
