#pragma once
#include "blackjack/storage/CBJGameInfo.h"
#include "blackjack/ui/animation/CBJAnimation.h"

namespace blackjack
{
namespace ui
{

class CBJInGameView;

// At the end of a hand: the signed-in user's hands that tie with the dealer get the push badge,
// and so does the dealer when any did; every such badge and the dealer's shake.
class CBJAnimationLastCardValue : public CBJAnimation
{
public:
    static CBJAnimationLastCardValue* Create(const storage::CBJGameInfoPtr& gameInfo, CBJInGameView* view);
    bool Run(CBJAnimationQueue* queue) override;

protected:
    CBJAnimationLastCardValue(const storage::CBJGameInfoPtr& gameInfo, CBJInGameView* view);
    storage::CBJGameInfoPtr m_spGameInfo;
    CBJInGameView* m_pView; // not retained
};

} // namespace ui
} // namespace blackjack
