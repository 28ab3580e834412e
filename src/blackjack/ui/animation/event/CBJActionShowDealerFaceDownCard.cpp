/*
 * Turns over the dealer's hidden card in two places, first in the dealer's hand of the table info,
 * then in the view. The step keeps its own clone of the card and a reference on the view, so both
 * last however long it waits in the queue.
 */
#include "blackjack/ui/animation/event/CBJActionShowDealerFaceDownCard.h"

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/ui/base/Autoreleased.h"
#include "blackjack/ui/CBJInGameView.h"

namespace blackjack
{
namespace ui
{

CBJActionShowDealerFaceDownCard::CBJActionShowDealerFaceDownCard(
    CBJInGameView* view, const storage::CBJGameInfoPtr& gameInfo,
    const Poco::SharedPtr<storage::CBJCard>& card)
    : CBJTableEventStep(view, gameInfo), m_spCard(card.isNull() ? card : card->Clone())
{
    // Balanced by the release in the destructor; the base step stores only the raw pointer.
    if (m_pView)
        m_pView->retain();
}

CBJActionShowDealerFaceDownCard::~CBJActionShowDealerFaceDownCard()
{
    if (m_pView)
        m_pView->release();
}

CBJActionShowDealerFaceDownCard*
CBJActionShowDealerFaceDownCard::Create(CBJInGameView* view, const storage::CBJGameInfoPtr& gameInfo,
                                        const Poco::SharedPtr<storage::CBJCard>& card)
{
    return QVTemplate::ui::Autoreleased(new CBJActionShowDealerFaceDownCard(view, gameInfo, card));
}

bool CBJActionShowDealerFaceDownCard::Run(CBJAnimationQueue* /*queue*/)
{
    Poco::SharedPtr<storage::CBJDealer> dealer = m_spGameInfo.isNull() ? nullptr : m_spGameInfo->GetDealer();
    Poco::SharedPtr<storage::CBJCards> hand = dealer.isNull() ? nullptr : dealer->GetCards(0);
    // A missing table, dealer, first hand or card ends the step with a warning and nothing
    // changed.
    if (hand.isNull() || m_spCard.isNull())
    {
        QV_LOG_WARNING("CBJActionShowDealerFaceDownCard: the view's table has no dealer hand");
        return true;
    }
    // The hand needs its own update, since the view is given only the card.
    hand->FlipTheFirstDownCard(m_spCard->GetSuit(), m_spCard->GetCardValue());
    m_pView->SetAllPlayerInActive();
    m_pView->ShowDealerFaceDownCard(m_spCard);
    return true;
}

} // namespace ui
} // namespace blackjack
