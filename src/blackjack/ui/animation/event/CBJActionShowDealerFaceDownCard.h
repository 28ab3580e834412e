/*
 * Reveals the dealer's hidden card in both the table info and the view, holding a reference on the
 * view as long as the step lives.
 */
#pragma once
#include "blackjack/ui/animation/event/CBJTableEventStep.h"

namespace blackjack
{
namespace ui
{

// The dealer's hole card turned over.
class CBJActionShowDealerFaceDownCard : public CBJTableEventStep
{
public:
    static CBJActionShowDealerFaceDownCard* Create(CBJInGameView* view,
                                                   const storage::CBJGameInfoPtr& gameInfo,
                                                   const Poco::SharedPtr<storage::CBJCard>& card);
    ~CBJActionShowDealerFaceDownCard() override;
    bool Run(CBJAnimationQueue* queue) override;

private:
    CBJActionShowDealerFaceDownCard(CBJInGameView* view, const storage::CBJGameInfoPtr& gameInfo,
                                    const Poco::SharedPtr<storage::CBJCard>& card);
    // A clone taken at construction, or null if no card was given, in which case Run only logs.
    Poco::SharedPtr<storage::CBJCard> m_spCard;
};

} // namespace ui
} // namespace blackjack
