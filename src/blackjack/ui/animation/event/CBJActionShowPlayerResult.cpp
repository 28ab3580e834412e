/*
 * Settles the bet of one hand on screen. The step carries the player, reward, hand index and win
 * flag it was created with; Run syncs the table's record from that player, picks one of three chip
 * movements and then refreshes the player's info from the synced record.
 */
#include "blackjack/ui/animation/event/CBJActionShowPlayerResult.h"

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/ui/base/Autoreleased.h"
#include "blackjack/ui/CBJInGameView.h"

namespace blackjack
{
namespace ui
{

CBJActionShowPlayerResult::CBJActionShowPlayerResult(CBJInGameView* view,
                                                     const storage::CBJGameInfoPtr& gameInfo,
                                                     const PlayerPtr& player, long long reward, int hand,
                                                     bool won)
    : CBJTableEventStep(view, gameInfo), m_spPlayer(player), m_llReward(reward), m_iHand(hand), m_bWon(won)
{
}

CBJActionShowPlayerResult* CBJActionShowPlayerResult::Create(CBJInGameView* view,
                                                             const storage::CBJGameInfoPtr& gameInfo,
                                                             const PlayerPtr& player, long long reward,
                                                             int hand, bool won)
{
    return QVTemplate::ui::Autoreleased(
        new CBJActionShowPlayerResult(view, gameInfo, player, reward, hand, won));
}

bool CBJActionShowPlayerResult::Run(CBJAnimationQueue* /*queue*/)
{
    PlayerPtr record = Synced(m_spPlayer);
    if (record.isNull())
    {
        QV_LOG_WARNING("CBJActionShowPlayerResult::Run target player not found ");
        return true;
    }
    const int seat = record->GetPosition();
    // The reward is tested first, so 0 is shown as a loss even with the win flag set. A reward of
    // 200 with the flag is a win, without it a push.
    if (m_llReward <= 0)
        m_pView->LoseBet(seat, m_iHand);
    else if (m_bWon)
        m_pView->WinBet(seat, m_iHand);
    else
        m_pView->PushBet(seat, m_iHand);
    m_pView->RefreshPlayerInfo(record);
    return true;
}

} // namespace ui
} // namespace blackjack
