/*
 * Runs the table's waits as one-shot scheduler callbacks, with one flag for each kind of wait. A
 * Take or Start method sets the flag and schedules a tick, the matching Stop method cancels it,
 * and the tick calls the table through m_pController, or leaves the table alone while that pointer
 * is null. Starting a wait again replaces the pending one, except for the leave-game wait, which
 * keeps its first deadline.
 */
#include "blackjack/controller/CBJIdlePlayerActionController.h"

#include "QVFramework/logging/QVLoggerUtil.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"

#include <algorithm>

namespace blackjack {
namespace controller {

namespace {

// A start time already passed is due at once.
float Delay(float seconds) { return seconds > 0 ? seconds : 0.0f; }

} // namespace

CBJIdlePlayerActionController::CBJIdlePlayerActionController()
    : m_pScheduler(engine::Director::getInstance()->getScheduler()),
      m_pController(nullptr),
      m_bPlayerAction(false),
      m_bTableInsurance(false),
      m_bLeaveGame(false),
      m_bGameStart(false),
      m_bGameEnd(false),
      m_bXSellLoading(false),
      m_llPlayerId(0),
      m_eAction(storage::EBJActionType_None),
      m_iValue(0)
{
}

CBJIdlePlayerActionController::~CBJIdlePlayerActionController()
{
    // The scheduled callbacks point at this object, so none may be left behind when it goes.
    m_pScheduler->unscheduleAllForTarget(this);
}

void CBJIdlePlayerActionController::TakeIdlePlayerAction(const long long& playerId, storage::EBJActionType action,
                                                         int hand, float seconds)
{
    // One player is watched at a time: the earlier wait is cancelled before the id and action that
    // OnPlayerTick reads are overwritten.
    StopIdlePlayerAction();
    m_llPlayerId = playerId;
    m_eAction = action;
    m_iValue = hand;
    m_bPlayerAction = true;
    m_pScheduler->scheduleOnce(&CBJIdlePlayerActionController::OnPlayerTick, this, Delay(seconds));
}

void CBJIdlePlayerActionController::TakeIdleTableInsuranceAction(const std::vector<long long>& playerIds, float seconds)
{
    StopIdleTableInsuranceAction();
    // The wait works on its own copy of the ids, which RemoveIdleTableInsurancePlayer can shorten
    // while the timer runs.
    m_vInsurancePlayers = playerIds;
    m_bTableInsurance = true;
    m_pScheduler->scheduleOnce(&CBJIdlePlayerActionController::OnTableInsuranceTick, this, Delay(seconds));
}

void CBJIdlePlayerActionController::StartLeaveGameAction(float seconds)
{
    // The first start wins: an idle minute is counted from when the user stopped betting.
    if (m_bLeaveGame)
        return;
    // With 60 seconds asked at second 0 and again at second 20, the tick still comes at second 60,
    // not 80. Only StopLeaveGameAction, StopAllAction or the tick itself makes room for a new
    // deadline.
    m_bLeaveGame = true;
    m_pScheduler->scheduleOnce(&CBJIdlePlayerActionController::OnLeaveGameTick, this, Delay(seconds));
}

void CBJIdlePlayerActionController::StartGameAction(float seconds)
{
    // A repeated call moves the start: 10 seconds asked at second 0 and 3 seconds asked at second
    // 4 give one tick at second 7.
    StopStartGameAction();
    QV_LOG_DEBUG("CBJIdlePlayerActionController schedule next game start after %.2f", seconds);
    m_bGameStart = true;
    m_pScheduler->scheduleOnce(&CBJIdlePlayerActionController::OnStartGameTick, this, Delay(seconds));
}

void CBJIdlePlayerActionController::StartEndGameAction(float seconds)
{
    StopEndGameAction();
    m_bGameEnd = true;
    m_pScheduler->scheduleOnce(&CBJIdlePlayerActionController::OnEndGameTick, this, Delay(seconds));
}

void CBJIdlePlayerActionController::StartXSellLoadingAction(float seconds)
{
    // OnXSellLoadingTick leaves its flag set, so this stop can also run for a wait that has
    // already fired.
    StopXSellLoadingTick();
    m_bXSellLoading = true;
    m_pScheduler->scheduleOnce(&CBJIdlePlayerActionController::OnXSellLoadingTick, this, Delay(seconds));
}

void CBJIdlePlayerActionController::StopIdlePlayerAction()
{
    if (m_bPlayerAction)
        m_pScheduler->unschedule(&CBJIdlePlayerActionController::OnPlayerTick, this);
    m_bPlayerAction = false;
}

void CBJIdlePlayerActionController::StopIdleTableInsuranceAction()
{
    if (m_bTableInsurance)
        m_pScheduler->unschedule(&CBJIdlePlayerActionController::OnTableInsuranceTick, this);
    m_bTableInsurance = false;
}

void CBJIdlePlayerActionController::StopLeaveGameAction()
{
    if (m_bLeaveGame)
        m_pScheduler->unschedule(&CBJIdlePlayerActionController::OnLeaveGameTick, this);
    m_bLeaveGame = false;
}

void CBJIdlePlayerActionController::StopStartGameAction()
{
    if (m_bGameStart)
    {
        QV_LOG_DEBUG("Stop schedule next game start after");
        m_pScheduler->unschedule(&CBJIdlePlayerActionController::OnStartGameTick, this);
    }
    m_bGameStart = false;
}

void CBJIdlePlayerActionController::StopEndGameAction()
{
    if (m_bGameEnd)
    {
        QV_LOG_DEBUG("Stop schedule next game end");
        m_pScheduler->unschedule(&CBJIdlePlayerActionController::OnEndGameTick, this);
    }
    m_bGameEnd = false;
}

void CBJIdlePlayerActionController::StopXSellLoadingTick()
{
    if (m_bXSellLoading)
        m_pScheduler->unschedule(&CBJIdlePlayerActionController::OnXSellLoadingTick, this);
    m_bXSellLoading = false;
}

void CBJIdlePlayerActionController::StopAllAction()
{
    // Cancelling by target covers all the ticks in one call. The flags must be cleared along with
    // it, or StartLeaveGameAction would take its wait for a pending one and return early.
    m_pScheduler->unscheduleAllForTarget(this);
    m_bPlayerAction = m_bTableInsurance = m_bLeaveGame = m_bGameStart = m_bGameEnd = m_bXSellLoading = false;
}

// Takes one entry for the player out of the pending refusals; an id that is not listed changes
// nothing. With players 11 and 12 waiting, removing 11 keeps the timer for 12, and removing 12 as
// well cancels it.
void CBJIdlePlayerActionController::RemoveIdleTableInsurancePlayer(const long long& playerId)
{
    auto it = std::find(m_vInsurancePlayers.begin(), m_vInsurancePlayers.end(), playerId);
    if (it == m_vInsurancePlayers.end())
        return;
    m_vInsurancePlayers.erase(it);
    if (m_vInsurancePlayers.empty())
        StopIdleTableInsuranceAction();
}

void CBJIdlePlayerActionController::OnPlayerTick(float)
{
    // Cleared before the table is called: that call may start a new wait, whose flag must not be
    // wiped afterwards.
    m_bPlayerAction = false;
    if (!m_pController)
        return;
    // Stand and Insure are the two actions with an idle answer; for another action the wait just
    // ends without a call.
    if (m_eAction == storage::EBJActionType_Stand)
    {
        QV_LOG_DEBUG("CBJIdlePlayerActionController::OnPlayerTick stand pid %lld", m_llPlayerId);
        m_pController->StandIdlePlayer(m_llPlayerId);
    }
    else if (m_eAction == storage::EBJActionType_Insure)
    {
        QV_LOG_DEBUG("CBJIdlePlayerActionController::OnPlayerTick reject insurance pid %lld", m_llPlayerId);
        m_pController->RejectInsuranceIdlePlayer(m_llPlayerId);
    }
}

void CBJIdlePlayerActionController::OnTableInsuranceTick(float)
{
    m_bTableInsurance = false;
    if (!m_pController)
        return;
    // Loops over a copy, because a refusal may lead back to RemoveIdleTableInsurancePlayer, and
    // erasing from the vector being walked would invalidate the loop's iterators.
    const std::vector<long long> ids = m_vInsurancePlayers;
    for (long long id : ids)
    {
        QV_LOG_DEBUG("CBJIdlePlayerActionController::OnTableInsuranceTick reject insurance pid %lld", id);
        m_pController->RejectInsuranceIdlePlayer(id);
    }
    m_vInsurancePlayers.clear();
}

void CBJIdlePlayerActionController::OnLeaveGameTick(float)
{
    m_bLeaveGame = false;
    if (!m_pController)
        return;
    QV_LOG_DEBUG("CBJIdlePlayerActionController::OnLeaveGameTick");
    // The mark is set before LeaveGame, so it is already in place while the leave is carried out.
    m_pController->SetCallLeaveRoomByIdle60sec(true);
    m_pController->LeaveGame(true, false);
}

void CBJIdlePlayerActionController::OnStartGameTick(float)
{
    m_bGameStart = false;
    if (!m_pController)
        return;
    QV_LOG_DEBUG("CBJIdlePlayerActionController::OnStartGameTick");
    m_pController->NotifyServerStartGame();
}

void CBJIdlePlayerActionController::OnEndGameTick(float)
{
    m_bGameEnd = false;
    if (!m_pController)
        return;
    QV_LOG_DEBUG("CBJIdlePlayerActionController::OnEndGameTick");
    m_pController->NotifyServerEndGame();
}

void CBJIdlePlayerActionController::OnXSellLoadingTick(float)
{
    // The flag stays set until the next start clears it.
    if (!m_pController)
        return;
    m_pController->OnXSellLoadingCompleted();
}

} // namespace controller
} // namespace blackjack
