/*
 * Shows a double on the view from the table's record as it stands when the queue reaches the step,
 * then either passes the turn to the player's next hand or stops the timer.
 */
#include "blackjack/ui/animation/event/CBJActionDouble.h"

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/ui/base/Autoreleased.h"
#include "blackjack/ui/CBJInGameView.h"

namespace blackjack
{
namespace ui
{

// Player and card are cloned, so later changes to the caller's objects do not reach the step.
// Neither may be null.
CBJActionDouble::CBJActionDouble(CBJInGameView* view, const storage::CBJGameInfoPtr& gameInfo,
                                 const PlayerPtr& player, const Poco::SharedPtr<storage::CBJCard>& card,
                                 int hand)
    : CBJTableEventStep(view, gameInfo), m_spPlayer(player->Clone()), m_spCard(card->Clone()), m_iHand(hand)
{
}

CBJActionDouble* CBJActionDouble::Create(CBJInGameView* view, const storage::CBJGameInfoPtr& gameInfo,
                                         const PlayerPtr& player,
                                         const Poco::SharedPtr<storage::CBJCard>& card, int hand)
{
    return QVTemplate::ui::Autoreleased(new CBJActionDouble(view, gameInfo, player, card, hand));
}

bool CBJActionDouble::Run(CBJAnimationQueue* /*queue*/)
{
    PlayerPtr record = Synced(m_spPlayer);
    Poco::SharedPtr<storage::CBJCards> cards = record.isNull() ? nullptr : record->GetCards(m_iHand);
    if (cards.isNull())
    {
        QV_LOG_WARNING("CBJActionDouble: no hand %d of the player in the view's table", m_iHand);
        // Nothing is drawn, but the queue still waits for the step's duration.
        return true;
    }
    const int seat = record->GetPosition();
    m_pView->Double(seat, cards->GetLastCard(), m_iHand);
    m_pView->RefreshPlayerInfo(record);
    m_pView->SetCardValueActive(seat, m_iHand, false);
    // With two hands, hand 0 gives 0 >= 1, so hand 1 is lit and the timer restarts; hand 1 gives 1
    // >= 1 and the timer stops.
    if (m_iHand >= Hands(record) - 1)
        m_pView->StopTimer(seat);
    else
    {
        m_pView->SetCardValueActive(seat, m_iHand + 1, true);
        m_pView->StartTimer(seat, DecisionTimeout());
    }
    return true;
}

} // namespace ui
} // namespace blackjack
