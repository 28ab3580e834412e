#pragma once
#include "blackjack/ui/CBJInGameViewControllerPtr.h"
#include "blackjack/ui/animation/event/CBJTableEventStep.h"

namespace blackjack
{
namespace ui
{

// The turn passing: every seat inactive and its timer stopped, then the next player's timer,
// seat and first hand lit; the signed-in user feels and hears that it is his turn.
class CBJActionNextPlayer : public CBJTableEventStep
{
public:
    static CBJActionNextPlayer* Create(const CBJInGameViewControllerPtr& controller, CBJInGameView* view,
                                       const storage::CBJGameInfoPtr& gameInfo, const PlayerPtr& previous,
                                       const PlayerPtr& next);
    bool Run(CBJAnimationQueue* queue) override;

private:
    CBJActionNextPlayer(const CBJInGameViewControllerPtr& controller, CBJInGameView* view,
                        const storage::CBJGameInfoPtr& gameInfo, const PlayerPtr& previous,
                        const PlayerPtr& next);
    CBJInGameViewControllerPtr m_spController;
    PlayerPtr m_spPrevious;
    PlayerPtr m_spNext;
};

} // namespace ui
} // namespace blackjack
