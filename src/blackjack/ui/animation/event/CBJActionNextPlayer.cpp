/*
 * Moves the turn marker to another player. Both players are looked up again by id in the game info
 * when the step runs, so seats come from the table's state at that moment and not from the time of
 * creation. The old highlights and timers are cleared before the new seat gets its own.
 */
#include "blackjack/ui/animation/event/CBJActionNextPlayer.h"

#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/ui/base/Autoreleased.h"
#include "blackjack/ui/CBJInGameView.h"
#include "blackjack/ui/CBJInGameViewController.h"

namespace blackjack
{
namespace ui
{

CBJActionNextPlayer::CBJActionNextPlayer(const CBJInGameViewControllerPtr& controller, CBJInGameView* view,
                                         const storage::CBJGameInfoPtr& gameInfo, const PlayerPtr& previous,
                                         const PlayerPtr& next)
    : CBJTableEventStep(view, gameInfo), m_spController(controller), m_spPrevious(previous), m_spNext(next)
{
    m_spController.SetParentName("CBJActionNextPlayer");
}

CBJActionNextPlayer* CBJActionNextPlayer::Create(const CBJInGameViewControllerPtr& controller,
                                                 CBJInGameView* view, const storage::CBJGameInfoPtr& gameInfo,
                                                 const PlayerPtr& previous, const PlayerPtr& next)
{
    return QVTemplate::ui::Autoreleased(new CBJActionNextPlayer(controller, view, gameInfo, previous, next));
}

bool CBJActionNextPlayer::Run(CBJAnimationQueue* /*queue*/)
{
    m_pView->SetAllPlayerInActive();
    PlayerPtr next = m_spNext.isNull() ? PlayerPtr() : m_spGameInfo->GetPlayer(m_spNext->GetPlayerId());
    // With no previous player given, next stands in, so the timers are also stopped on the first
    // turn.
    PlayerPtr previous = m_spPrevious.isNull() ? next : m_spGameInfo->GetPlayer(m_spPrevious->GetPlayerId());
    if (!previous.isNull())
        m_pView->StopAllTimer();
    // With nobody to follow, all seats are left inactive and the controller is not told.
    if (next.isNull())
        return true;
    const int seat = next->GetPosition();
    m_pView->StartTimer(seat, DecisionTimeout());
    m_pView->SetPlayerActive(seat);
    // A turn starts at the player's first hand, index 0.
    m_pView->SetCardValueActive(seat, 0, true);
    // Only the user's own turn vibrates and plays a sound, and only while a core exists.
    if (next->GetPlayerId() == m_spGameInfo->GetCurrentPlayerId())
    {
        if (Poco::AutoPtr<QVTemplate::manager::CCore> core = QVTemplate::manager::CCore::GetExisting())
        {
            core->Vibrate();
            core->PlaySound(2002, false);
        }
    }
    if (!m_spController.isNull())
        m_spController->SetActivePlayer(next);
    return true;
}

} // namespace ui
} // namespace blackjack
