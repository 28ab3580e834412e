/*
 * Shows how one hand of a player ended, choosing between loss, win and push from a reward and a
 * flag.
 */
#pragma once
#include "blackjack/ui/animation/event/CBJTableEventStep.h"

namespace blackjack
{
namespace ui
{

// A hand's result: chips lost, won or pushed back.
class CBJActionShowPlayerResult : public CBJTableEventStep
{
public:
    static CBJActionShowPlayerResult* Create(CBJInGameView* view, const storage::CBJGameInfoPtr& gameInfo,
                                             const PlayerPtr& player, long long reward, int hand, bool won);
    bool Run(CBJAnimationQueue* queue) override;

private:
    CBJActionShowPlayerResult(CBJInGameView* view, const storage::CBJGameInfoPtr& gameInfo,
                              const PlayerPtr& player, long long reward, int hand, bool won);
    // Shared with the caller, not cloned, so changes made to it before Run are synced too.
    PlayerPtr m_spPlayer;
    long long m_llReward;
    int m_iHand;
    // Tells a win from a push; read only when the reward is above zero.
    bool m_bWon;
};

} // namespace ui
} // namespace blackjack
