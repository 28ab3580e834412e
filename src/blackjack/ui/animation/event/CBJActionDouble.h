#pragma once
#include "blackjack/ui/animation/event/CBJTableEventStep.h"

namespace blackjack
{
namespace ui
{

// A double down: the hand's last card, the bet shown doubled, and the turn moving to the
// next hand or ending.
class CBJActionDouble : public CBJTableEventStep
{
public:
    static CBJActionDouble* Create(CBJInGameView* view, const storage::CBJGameInfoPtr& gameInfo,
                                   const PlayerPtr& player, const Poco::SharedPtr<storage::CBJCard>& card,
                                   int hand);
    bool Run(CBJAnimationQueue* queue) override;

private:
    CBJActionDouble(CBJInGameView* view, const storage::CBJGameInfoPtr& gameInfo, const PlayerPtr& player,
                    const Poco::SharedPtr<storage::CBJCard>& card, int hand);
    PlayerPtr m_spPlayer;
    Poco::SharedPtr<storage::CBJCard> m_spCard;
    int m_iHand;
};

} // namespace ui
} // namespace blackjack
