/*
 * Shows one hand becoming two. Run syncs the table's record from a clone of the player taken at
 * creation, looks up both hands in it and passes the last card of each to the view. The affected
 * hand's value is then marked active, the player's info refreshed and the seat's timer started.
 */
#include "blackjack/ui/animation/event/CBJActionSplit.h"

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/ui/base/Autoreleased.h"
#include "blackjack/ui/CBJInGameView.h"

namespace blackjack
{
namespace ui
{

// The player is cloned so that the step does not follow later changes to the caller's object.
CBJActionSplit::CBJActionSplit(CBJInGameView* view, const storage::CBJGameInfoPtr& gameInfo,
                               const PlayerPtr& player, const Poco::SharedPtr<storage::CBJCard>& first,
                               const Poco::SharedPtr<storage::CBJCard>& second, int splitHand,
                               int affectedHand)
    : CBJTableEventStep(view, gameInfo), m_spPlayer(player.isNull() ? PlayerPtr() : player->Clone()),
      m_spFirst(first), m_spSecond(second), m_iSplitHand(splitHand), m_iAffectedHand(affectedHand)
{
}

CBJActionSplit* CBJActionSplit::Create(CBJInGameView* view, const storage::CBJGameInfoPtr& gameInfo,
                                       const PlayerPtr& player,
                                       const Poco::SharedPtr<storage::CBJCard>& first,
                                       const Poco::SharedPtr<storage::CBJCard>& second, int splitHand,
                                       int affectedHand)
{
    return QVTemplate::ui::Autoreleased(
        new CBJActionSplit(view, gameInfo, player, first, second, splitHand, affectedHand));
}

bool CBJActionSplit::Run(CBJAnimationQueue* /*queue*/)
{
    PlayerPtr record = Synced(m_spPlayer);
    if (record.isNull())
        return true;
    const int hands = Hands(record);
    Poco::SharedPtr<storage::CBJCards> affected = record->GetCards(m_iAffectedHand);
    // With two hands a split index of 1 passes and 2 is refused; the affected hand is checked by
    // its pointer instead.
    if (m_iSplitHand >= hands || affected.isNull())
    {
        QV_LOG_WARNING("CBJActionSplit::Run unable to split. Card list size: %d, splite index: %d", hands,
                       m_iSplitHand);
        return true;
    }
    const int seat = record->GetPosition();
    // Both cards are read from the record after the sync, which must already contain the new hand.
    m_pView->Split(seat, affected->GetLastCard(), record->GetCards(m_iSplitHand)->GetLastCard(), m_iSplitHand,
                   m_iAffectedHand);
    m_pView->SetCardValueActive(seat, m_iAffectedHand, true);
    m_pView->RefreshPlayerInfo(record);
    // The seat gets the room's decision time, or 10 without a room.
    m_pView->StartTimer(seat, DecisionTimeout());
    return true;
}

} // namespace ui
} // namespace blackjack
