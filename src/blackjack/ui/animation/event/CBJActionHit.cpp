/*
 * Shows a hit from the table's record at run time and decides from the hand's bust state who acts
 * next: the same hand, the player's next hand, or nobody at this seat.
 */
#include "blackjack/ui/animation/event/CBJActionHit.h"

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/ui/base/Autoreleased.h"
#include "blackjack/ui/CBJInGameView.h"

namespace blackjack
{
namespace ui
{

// Cloning fixes the player and card as they were at creation; both must be non-null.
CBJActionHit::CBJActionHit(CBJInGameView* view, const storage::CBJGameInfoPtr& gameInfo,
                           const PlayerPtr& player, const Poco::SharedPtr<storage::CBJCard>& card, int hand)
    : CBJTableEventStep(view, gameInfo), m_spPlayer(player->Clone()), m_spCard(card->Clone()), m_iHand(hand)
{
}

CBJActionHit* CBJActionHit::Create(CBJInGameView* view, const storage::CBJGameInfoPtr& gameInfo,
                                   const PlayerPtr& player, const Poco::SharedPtr<storage::CBJCard>& card,
                                   int hand)
{
    return QVTemplate::ui::Autoreleased(new CBJActionHit(view, gameInfo, player, card, hand));
}

bool CBJActionHit::Run(CBJAnimationQueue* /*queue*/)
{
    PlayerPtr record = Synced(m_spPlayer);
    // A player missing from the table and a hand index without cards both end up as null here, so
    // one check covers them.
    Poco::SharedPtr<storage::CBJCards> cards = record.isNull() ? nullptr : record->GetCards(m_iHand);
    if (cards.isNull())
    {
        QV_LOG_WARNING("CBJActionHit: no hand %d of the player in the view's table", m_iHand);
        return true;
    }
    const int seat = record->GetPosition();
    const int hands = Hands(record);
    m_pView->Hit(seat, cards->GetLastCard(), m_iHand);
    if (cards->IsBust())
    {
        m_pView->SetCardValueActive(seat, m_iHand, false);
        // With two hands, a bust on hand 0 compares 1 with 2 and moves on to hand 1; a bust on
        // hand 1 compares 2 with 2 and stops the timer.
        if (m_iHand + 1 == hands)
            m_pView->StopTimer(seat);
        else
        {
            m_pView->StartTimer(seat, DecisionTimeout());
            m_pView->SetCardValueActive(seat, m_iHand + 1, true);
        }
    }
    else
    {
        // A hand that is not bust keeps the turn, and its decision time starts afresh.
        m_pView->StartTimer(seat, DecisionTimeout());
        m_pView->SetCardValueActive(seat, m_iHand, true);
    }
    return true;
}

} // namespace ui
} // namespace blackjack
