#pragma once
#include "blackjack/ui/CBJInGameViewControllerPtr.h"
#include "blackjack/ui/animation/event/CBJTableEventStep.h"

namespace blackjack
{
namespace ui
{

// A new hand: the table's new state installed, bets placed and the first cards dealt seat by
// seat, then the dealer's.
class CBJActionStartNewGame : public CBJTableEventStep
{
public:
    static CBJActionStartNewGame* Create(const CBJInGameViewControllerPtr& controller, CBJInGameView* view,
                                         const storage::CBJGameInfoPtr& gameInfo);
    bool Run(CBJAnimationQueue* queue) override;

private:
    CBJActionStartNewGame(const CBJInGameViewControllerPtr& controller, CBJInGameView* view,
                          const storage::CBJGameInfoPtr& gameInfo);
    CBJInGameViewControllerPtr m_spController;
};

} // namespace ui
} // namespace blackjack
