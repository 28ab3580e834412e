#pragma once
#include "blackjack/ui/CBJInGameViewControllerPtr.h"
#include "blackjack/ui/animation/event/CBJTableEventStep.h"

namespace blackjack
{
namespace ui
{

// The whole table rebuilt at once from a snapshot (the first state after entering a table),
// with no animation; gifts still running are shown again for the time they have left.
class CBJActionShowSnapshot : public CBJTableEventStep
{
public:
    static CBJActionShowSnapshot* Create(const CBJInGameViewControllerPtr& controller, CBJInGameView* view,
                                         const storage::CBJGameInfoPtr& gameInfo);
    bool Run(CBJAnimationQueue* queue) override;

private:
    CBJActionShowSnapshot(const CBJInGameViewControllerPtr& controller, CBJInGameView* view,
                          const storage::CBJGameInfoPtr& gameInfo);
    CBJInGameViewControllerPtr m_spController;
};

} // namespace ui
} // namespace blackjack
