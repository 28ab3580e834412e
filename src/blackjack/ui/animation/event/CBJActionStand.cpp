/*
 * Ends play on one hand: its value is marked inactive and that of the next index active. Whether
 * the timer starts or stops depends on the number of hands in the synced record, so the sync has
 * to come first.
 */
#include "blackjack/ui/animation/event/CBJActionStand.h"

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/ui/base/Autoreleased.h"
#include "blackjack/ui/CBJInGameView.h"

namespace blackjack
{
namespace ui
{

CBJActionStand::CBJActionStand(CBJInGameView* view, const storage::CBJGameInfoPtr& gameInfo,
                               const PlayerPtr& player, int hand, int decisionSeconds)
    : CBJTableEventStep(view, gameInfo), m_spPlayer(player->Clone()), m_iHand(hand),
      m_iDecisionSeconds(decisionSeconds)
{
}

CBJActionStand* CBJActionStand::Create(CBJInGameView* view, const storage::CBJGameInfoPtr& gameInfo,
                                       const PlayerPtr& player, int hand, int decisionSeconds)
{
    return QVTemplate::ui::Autoreleased(new CBJActionStand(view, gameInfo, player, hand, decisionSeconds));
}

bool CBJActionStand::Run(CBJAnimationQueue* /*queue*/)
{
    PlayerPtr record = Synced(m_spPlayer);
    if (record.isNull())
    {
        QV_LOG_WARNING("CBJActionStand: the player is not in the view's table");
        return true;
    }
    const int seat = record->GetPosition();
    m_pView->Stand(seat, m_iHand);
    m_pView->SetCardValueActive(seat, m_iHand, false);
    m_pView->SetCardValueActive(seat, m_iHand + 1, true);
    // With two hands, standing on hand 0 gives 1 < 2 and the timer starts for hand 1; standing on
    // hand 1 gives 2 < 2, which is false, and the timer stops.
    if (m_iHand + 1 < Hands(record))
        m_pView->StartTimer(seat, m_iDecisionSeconds);
    else
        m_pView->StopTimer(seat);
    return true;
}

} // namespace ui
} // namespace blackjack
