// The table controller: the requests the table sends to the server for the
// players it seats.
#include "blackjack/controller/CBJBlackJackController.h"
#include "blackjack/controller/CBJBlackJackControllerPrivate.h"

namespace blackjack
{
namespace controller
{

using namespace manager;

// ---------------------------------------------------------------------------------------------
// Requests

void CBJBlackJackController::SetBet(const long long& amount, bool isVirtual)
{
    SetBet(m_pGameInfo->GetGameId(), amount, isVirtual);
}

void CBJBlackJackController::SetBet(const long long& gameId, const long long& amount, bool isVirtual)
{
    m_pIdlePlayerActionController->StopLeaveGameAction();
    storage::CBJGameInfoPtr state = m_pGameInfo;
    if (gameId != m_pGameInfo->GetGameId())
    {
        state = m_pGameInfo->Clone();
        state->SetGameId(gameId);
    }
    // Queued before the bet goes out: once the server has the stake, an app killed before the
    // reply still finds the hand to settle or leave when it comes back.
    if (!isVirtual)
        QueueHandForRecovery(gameId);
    m_pBlackJackManager->SetBet(NewTaskId(), this, state, amount, isVirtual);
}

void CBJBlackJackController::Hit(int hand, bool isVirtual)
{
    StopVirtualPlayerTimer(isVirtual);
    m_pBlackJackManager->Hit(NewTaskId(), this, m_pGameInfo, hand, isVirtual);
}

void CBJBlackJackController::Stand(int hand, bool isVirtual)
{
    StopVirtualPlayerTimer(isVirtual);
    m_pBlackJackManager->Stand(NewTaskId(), this, m_pGameInfo, hand, isVirtual);
}

void CBJBlackJackController::Double(int hand, bool isVirtual)
{
    StopVirtualPlayerTimer(isVirtual);
    m_pBlackJackManager->Double(NewTaskId(), this, m_pGameInfo, hand, isVirtual);
}

void CBJBlackJackController::Split(int hand, bool isVirtual)
{
    StopVirtualPlayerTimer(isVirtual);
    m_pBlackJackManager->Split(NewTaskId(), this, m_pGameInfo, hand, isVirtual);
}

void CBJBlackJackController::StopVirtualPlayerTimer(bool isVirtual)
{
    // The virtual player's move ends its turn timer on the view; the user's own view does that itself.
    if (isVirtual && HasView())
        m_pViewController->StopTimer(m_pGameInfo->GetVirtualPlayer());
}

void CBJBlackJackController::Insurance(bool buy, bool isVirtual)
{
    StopVirtualPlayerTimer(isVirtual);
    m_pBlackJackManager->Insurance(NewTaskId(), this, m_pGameInfo, buy, isVirtual);
}

void CBJBlackJackController::NotifyServerStartGame()
{
    const double seconds =
        static_cast<double>(m_pGameInfo->GetGameStartTime().timestamp().epochMicroseconds() -
                            ServerNow().epochMicroseconds()) /
        1000000.0;
    if (seconds > 0)
        ScheduleGameStart(static_cast<int>(seconds + 1.0));
    else
        m_pBlackJackManager->StartGame(NewTaskId(), this, m_pGameInfo);
}

void CBJBlackJackController::NextStage(int stage)
{
    m_pBlackJackManager->NextGameStage(NewTaskId(), this, m_pGameInfo, stage);
}

void CBJBlackJackController::NotifyServerEndGame()
{
    QV_LOG_DEBUG("Notify server end game. Game Id: %lld", m_pGameInfo->GetGameId());
    NextStage(transaction::EBJGameStage_Ended);
}

void CBJBlackJackController::IdleAutoStand(int hand)
{
    QV_LOG_DEBUG("CBJBlackJackController::IdleAutoStand - hand: %d", hand);
    m_bOwnPlayerLeaving = true;
    m_pBlackJackManager->IdleAutoStand(NewTaskId(), this, m_pGameInfo->Clone(), hand);
}

void CBJBlackJackController::LeaveGame(bool immediately, bool virtualPlayer)
{
    PlayerPtr player = MoveOwner(virtualPlayer);
    if (!player)
        return;
    const long long pid = player->GetPlayerId();
    if (virtualPlayer)
    {
        m_bVirtualPlayerLeaving = true;
        m_pBlackJackManager->LeaveGame(NewTaskId(), this, m_pGameInfo, pid, immediately,
                                       m_pGameInfo->GetPlayerSN(pid));
        return;
    }
    // The panels stay masked while the user waits for the hand to end.
    if (!immediately && HasView())
        m_pViewController->EnablePanelMask(true);
    m_bOwnPlayerLeaving = true;
    m_pBlackJackManager->LeaveGame(NewTaskId(), this, m_pGameInfo, pid, immediately,
                                   m_pGameInfo->GetPlayerSN(pid));
    DeleteVirtualPlayer(immediately);
}

void CBJBlackJackController::StandIdlePlayer(const long long& playerId)
{
    m_pBlackJackManager->StandIdlePlayer(NewTaskId(), this, m_pGameInfo, playerId);
}

void CBJBlackJackController::RejectInsuranceIdlePlayer(const long long& playerId)
{
    m_pBlackJackManager->RejectInsuranceIdlePlayer(NewTaskId(), this, m_pGameInfo, playerId);
}

} // namespace controller
} // namespace blackjack
