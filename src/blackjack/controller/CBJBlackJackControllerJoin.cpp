// The table controller: entering a table, joining a seat and leaving it again,
// for the own player and for the virtual player beside him.
#include "blackjack/controller/CBJBlackJackController.h"
#include "blackjack/controller/CBJBlackJackControllerPrivate.h"

#include "QVFramework/socket/CQVSocket.h"

namespace blackjack
{
namespace controller
{

using QVTemplate::server::CQVServerCommunicator;
using QVTemplate::server::CQVServerData;
using namespace manager;

namespace
{

const int kGambleId = 2;
const int kMaxSeats = 5;
const int kJoinRefusedError = 10006;
// The completion code of a request the server refused.
const int kNoTableGranted = -1;
// The completion code of a broken connection: the table socket lost before the join.
const int kTableSocketFailed = -19303;

} // namespace

// ---------------------------------------------------------------------------------------------
// Entering and joining

void CBJBlackJackController::EnterGame(const Poco::AutoPtr<storage::CBJRoom>& room, storage::ETableMode mode,
                                       IBJBlackJackControllerListener* listener, const long long& tableId)
{
    m_pGameInfo->SetRoom(room);
    if (!room.isNull())
        m_pGameInfo->SetRoomId(room->GetRoomId());
    m_pGameInfo->SetTableMode(mode);
    ReadOwnPlayerId();
    const long long taskId = NewTaskId();
    if (listener)
        m_mapListeners.insert(std::make_pair(taskId, listener));
    m_pBlackJackManager->GetTable(taskId, this, static_cast<int>(m_pGameInfo->GetRoomId()), mode, tableId);
}

void CBJBlackJackController::WithdrawListener(IBJBlackJackControllerListener* listener)
{
    for (auto it = m_mapListeners.begin(); it != m_mapListeners.end();)
        it = it->second == listener ? m_mapListeners.erase(it) : std::next(it);
}

void CBJBlackJackController::OnGetTableReply(int code,
                                             const Poco::AutoPtr<CQVServerCommunicator>& communicator,
                                             const Poco::AutoPtr<CQVServerData>& data)
{
    Poco::SharedPtr<QVTemplate::storage::CActionGameGetTable> action;
    if (!data.isNull() && !data->GetAction().isNull())
        action = data->GetAction().cast<QVTemplate::storage::CActionGameGetTable>();
    if (code >= 0 && (action.isNull() || action->GetTable().isNull() || action->GetTable()->GetTableId() <= 0))
    {
        // Nothing to join: the screen hears a refusal and takes the user back, as for any failed entry.
        QV_LOG_ERROR("CBJBlackJackController get-table reply without a table");
        code = kNoTableGranted;
    }
    m_iJoinTaskId = NewTaskId();
    auto it = communicator.isNull() ? m_mapListeners.end() : m_mapListeners.find(communicator->GetId());
    if (it != m_mapListeners.end())
    {
        IBJBlackJackControllerListener* listener = it->second;
        m_mapListeners.erase(it);
        listener->OnGetTable(code, action.get());
        if (code < 0)
            return;
        m_mapListeners.insert(std::make_pair(m_iJoinTaskId, listener));
    }
    else if (code < 0)
    {
        return;
    }
    Poco::SharedPtr<QVFramework::IQVUserDefault> store = UserDefault(m_pCore);
    m_strToken.clear();
    if (!store.isNull())
        store->GetString(QVFramework::eUSERDEFAULT_TOKEN, m_strToken);
    m_pGameInfo->SetRoomId(action->GetRoomId());
    m_pGameInfo->SetTableId(action->GetTable()->GetTableId());
    Poco::SharedPtr<storage::CBJTable> table(new storage::CBJTable());
    table->SetTableId(action->GetTable()->GetTableId());
    table->SetTableStyle(action->GetRoomId());
    table->SetTableType(action->GetiTableMode());
    m_pGameInfo->SetTable(table);
    m_pGameInfo->ClearPlayersAndDealer();
    m_pTable = action->GetTable();
    ResetFlags();
    if (HasView())
        m_pViewController->PreOnEnter(m_pGameInfo->GetRoom(), table);
    m_pTranMgr->StartListeningTransaction(m_pTable->GetWsHost(), m_pTable->GetWsPort());
}

void CBJBlackJackController::OnTransactionConnectionEstablised(transaction::CBJTransactionManager*)
{
    if (m_bGameStateCleared)
        return;
    // Open again while the last opening exchange is unanswered: the table closed the socket on
    // it. Each opening counts as one of the socket's tries, which resets its own count.
    if (m_bWaitingWsInit && ++m_iUnansweredOpenings > static_cast<int>(QVFramework::CQVSocket::kDefaultRetryMax))
    {
        QV_LOG_DEBUG("CBJBlackJackController the table never answered the socket's opening exchange");
        TableSocketLost();
        return;
    }
    m_bWaitingWsInit = true;
    m_pTranMgr->InitializeWS(m_strToken, kGambleId, static_cast<int>(m_pGameInfo->GetRoomId()),
                             m_pGameInfo->GetTableId());
}

void CBJBlackJackController::OnTransactionConnectionInitialized(transaction::CBJTransactionManager*)
{
    if (m_bGameStateCleared)
        return;
    m_bWaitingWsInit = false;
    m_iUnansweredOpenings = 0;
    m_pBlackJackManager->JoinGame(m_iJoinTaskId, this, static_cast<int>(m_pGameInfo->GetRoomId()),
                                  m_pGameInfo->GetTableId(), false);
}

void CBJBlackJackController::OnJoinReply(int code, const Poco::AutoPtr<CQVServerCommunicator>& communicator,
                                         const Poco::AutoPtr<CQVServerData>& data)
{
    Poco::SharedPtr<QVTemplate::storage::CActionGameJoin> action;
    if (!data.isNull() && !data->GetAction().isNull())
        action = data->GetAction().cast<QVTemplate::storage::CActionGameJoin>();
    const bool virtualJoin = !communicator.isNull() && m_llVirtualJoinTaskId != 0 &&
                             communicator->GetId() == m_llVirtualJoinTaskId;
    if (virtualJoin && (code < 0 || action.isNull() || action->GetVirtaulPid() == 0))
    {
        // A refused seat: the next trigger asks again.
        QV_LOG_DEBUG("CBJBlackJackController virtual player join failed, code: %d", code);
        m_bVirtualPlayerJoining = false;
        m_llVirtualJoinTaskId = 0;
        return;
    }
    if (!action.isNull() && action->GetVirtaulPid() != 0)
    {
        // The virtual player's seat.
        m_bVirtualPlayerJoining = false;
        m_llVirtualJoinTaskId = 0;
        if (code < 0)
            return;
        m_pGameInfo->SetVirtualPlayerId(action->GetVirtaulPid());
        m_pGameInfo->SetSeatOrderList(action->GetSeatOrderList());
        m_bVirtualPlayerLeaving = false;
        PlayerPtr virtualPlayer = m_pGameInfo->GetVirtualPlayer();
        if (virtualPlayer)
        {
            VirtualPlayerSetBet();
            if (HasView())
                m_pViewController->JoinGame(virtualPlayer);
        }
        return;
    }
    if (code >= 0 && action.isNull())
        code = -1;
    if (m_bJoined)
    {
        OnRepeatJoinReply(code, data, action);
        return;
    }
    if (m_bGameStateCleared)
    {
        // The table was given up while the join was on its way (its socket lost): nothing is
        // seated, and a screen still waiting hears the entry failed.
        QV_LOG_DEBUG("CBJBlackJackController join reply after the table was given up, code: %d", code);
        auto waiting = communicator.isNull() ? m_mapListeners.end() : m_mapListeners.find(communicator->GetId());
        if (waiting == m_mapListeners.end())
            return;
        IBJBlackJackControllerListener* listener = waiting->second;
        m_mapListeners.erase(waiting);
        listener->OnJoinGame(code < 0 ? code : kNoTableGranted, nullptr);
        return;
    }
    if (code >= 0 && action->GetSeatOrderList().size() > static_cast<size_t>(kMaxSeats))
    {
        QV_LOG_DEBUG("CBJBlackJackController::OnServerCompleted eOP_BJ_JOIN_GAME invalid seat size: %d",
                     static_cast<int>(action->GetSeatOrderList().size()));
        code = IBJBlackJackControllerListener::kInvalidSeatCount;
    }
    auto it = communicator.isNull() ? m_mapListeners.end() : m_mapListeners.find(communicator->GetId());
    if (it != m_mapListeners.end())
    {
        if (!data.isNull() && data->GetErrorCode() == kJoinRefusedError)
            code = IBJBlackJackControllerListener::kJoinRefused;
        IBJBlackJackControllerListener* listener = it->second;
        m_mapListeners.erase(it);
        listener->OnJoinGame(code, action.get());
    }
    if (code < 0)
        return;
    ApplyOwnJoin(action);
}

void CBJBlackJackController::ApplyOwnJoin(const Poco::SharedPtr<QVTemplate::storage::CActionGameJoin>& action)
{
    m_bJoined = true;
    m_pGameInfo->SetGameId(action->GetGameId());
    m_pGameInfo->SetSeatOrderList(action->GetSeatOrderList());
    PlayerPtr own = m_pGameInfo->GetCurrentPlayer();
    if (own && HasView())
    {
        m_pViewController->JoinGame(own);
        m_pViewController->ShowSetBetPanel();
    }
    ReadOwnPlayerId();
    m_pTranMgr->StartNextGame(action->GetGameId());
    InitForNewTable(true);
    // The reply's transaction id is the user's place in this game's sequence: his join, or, in a
    // seat the server held, his last move, which the stream will not send again.
    if (action->GetGameTransId() > 0)
        m_pGameInfo->SetPlayerSN(m_pGameInfo->GetCurrentPlayerId(), action->GetGameTransId());
    // A seat the server still held for the user (an app that went away and came back) is given
    // back without a join on the stream, so nothing would show the table: unless the stream has
    // shown it already, ask for it as it is. Whichever comes first is shown.
    if (!m_bSnapshotShown)
    {
        QV_LOG_DEBUG("CBJBlackJackController joined, asking for the game status");
        m_pBlackJackManager->GetGameStatus(NewTaskId(), this, m_pGameInfo, true);
    }
}

void CBJBlackJackController::OnRepeatJoinReply(int code, const Poco::AutoPtr<CQVServerData>& data,
                                               const Poco::SharedPtr<QVTemplate::storage::CActionGameJoin>& action)
{
    // After a dropped table socket the opening exchange asks for the seat again. The seat and the
    // hand in it are the user's still, and the hand goes on where it stands.
    if (m_bGameStateCleared)
        return;
    if (code < 0 || action.isNull())
    {
        if (!data.isNull() && data->GetErrorCode() == kJoinRefusedError)
        {
            QV_LOG_DEBUG("CBJBlackJackController the seat was not given back after the table socket came back");
            ClearGameState(eStayEndConnection);
            return;
        }
        // The socket is open again, which is what the stream needs; the seat is the server's to keep.
        QV_LOG_DEBUG("CBJBlackJackController repeat join not answered, code: %d; the table goes on", code);
        return;
    }
    if (action->GetGameId() < m_pGameInfo->GetGameId())
    {
        // Answered while an earlier hand was still on: the stream has brought its end and the next
        // game since, so the reply's game, seats and place in the sequence are all out of date.
        QV_LOG_DEBUG("CBJBlackJackController late repeat join reply for game %lld ignored, game %lld goes on",
                     action->GetGameId(), m_pGameInfo->GetGameId());
        m_pTranMgr->QueryMissedWhileDown();
        return;
    }
    if (action->GetGameId() == m_pGameInfo->GetGameId())
    {
        QV_LOG_DEBUG("CBJBlackJackController the table socket is back, game %lld goes on", action->GetGameId());
        if (action->GetSeatOrderList().size() <= static_cast<size_t>(kMaxSeats))
            m_pGameInfo->SetSeatOrderList(action->GetSeatOrderList());
        const long long own = m_pGameInfo->GetCurrentPlayerId();
        if (action->GetGameTransId() > m_pGameInfo->GetPlayerSN(own))
            m_pGameInfo->SetPlayerSN(own, action->GetGameTransId());
        // What the stream brought while the socket was down shows no gap until a later frame or
        // the stream's own time-out, and the user's turn may be among it: ask for it now.
        m_pTranMgr->QueryMissedWhileDown();
        return;
    }
    if (action->GetSeatOrderList().size() > static_cast<size_t>(kMaxSeats))
        return;
    // The hand ended while the socket was down: the table is taken up as it is now, shown whole.
    QV_LOG_DEBUG("CBJBlackJackController the table socket is back in game %lld (was %lld)", action->GetGameId(),
                 m_pGameInfo->GetGameId());
    m_bSnapshotShown = false;
    ApplyOwnJoin(action);
}

void CBJBlackJackController::OnGameStatusReply(int code, const Poco::AutoPtr<CQVServerData>& data)
{
    if (m_bGameStateCleared || data.isNull() || data->GetAction().isNull())
        return;
    if (code < 0 || !data->GetSuc())
    {
        // The stream's next transaction still brings the table; the snapshot is only sooner.
        QV_LOG_DEBUG("CBJBlackJackController game status not received, code: %d error code: %d", code,
                     data->GetErrorCode());
        return;
    }
    Poco::SharedPtr<transaction::CBJGameStatus> status = data->GetAction().cast<transaction::CBJGameStatus>();
    if (status.isNull() || status->GetGameId() != m_pGameInfo->GetGameId())
    {
        QV_LOG_DEBUG("Ignore unmatched game id response");
        return;
    }
    // The stream got there first: its status is the newer one.
    if (m_bSnapshotShown)
        return;
    // The status has no place in the stream: whatever the stream releases after it is newer, and
    // what it brought before is in it (the stream asks for nothing from 0 after it).
    m_pTranMgr->GameShownFromStatus(m_pGameInfo->GetGameId());
    ApplyGameStatus(status, 0, std::map<long long, int>());
}

void CBJBlackJackController::TakeUpOwnStake()
{
    // Back in a hand he had bet in (the app went away mid-hand and came back, the server kept his
    // stake): the seat's hand is his to play, so he is neither asked for a bet the table would refuse
    // nor taken out for not betting.
    PlayerPtr own = m_pGameInfo->GetCurrentPlayer();
    if (m_bOwnPlayerBet || !own || own->GetIsViewing() || own->GetBet() <= 0 ||
        m_pGameInfo->GetGameStage() == transaction::EBJGameStage_Ended)
        return;
    QV_LOG_DEBUG("CBJBlackJackController the user's stake of %lld is in game %lld", own->GetBet(),
                 m_pGameInfo->GetGameId());
    m_bOwnPlayerBet = true;
    m_pIdlePlayerActionController->StopLeaveGameAction();
    if (HasView())
        m_pViewController->CloseSetBetQuestion();
}

void CBJBlackJackController::InitForNewTable(bool armLeaveTimer)
{
    m_iInsuranceCount = 0;
    m_bGameStartScheduled = false;
    // A bet belongs to one hand; a user who sits out the next one has none.
    m_bOwnPlayerBet = false;
    m_mapGameStatusPlayers.clear();
    m_pGameInfo->ClearPlayerCards();
    m_pGameInfo->ResetSN();
    if (armLeaveTimer && !m_bOwnPlayerBet)
    {
        Poco::SharedPtr<storage::CBJTable> table = m_pGameInfo->GetTable();
        if (table && table->GetTableType() == 0)
            m_pIdlePlayerActionController->StartLeaveGameAction(kNoBetLeaveSeconds);
    }
}

void CBJBlackJackController::OnTransactionConnectionFailed(transaction::CBJTransactionManager*, int error)
{
    QV_LOG_DEBUG("CBJBlackJackController table connection failed: %d", error);
    RemoveLoading();
    // The socket reconnects on its own; it is lost only when it gives up, or when it fails while
    // its opening exchange is unanswered (nothing more will come of that socket).
    const bool givenUp = error == QVFramework::IQVSocketHandler::eRetryExhausted ||
                         error == QVFramework::IQVSocketHandler::eHeartBeatExhausted;
    if (givenUp || (m_bWaitingWsInit && !m_bJoined))
        TableSocketLost();
}

void CBJBlackJackController::TableSocketLost()
{
    if (m_bGameStateCleared)
        return;
    if (m_bJoined)
    {
        ClearGameState(eStayEndConnection);
        return;
    }
    // No join was sent or none will be answered: the screen waiting for it hears the entry failed
    // (and lets go of the table it prepared) instead of waiting for good. A table asked for again
    // from the table itself has no such screen: its view shows the connection problem.
    QV_LOG_DEBUG("CBJBlackJackController the table socket was lost before the join; the entry fails");
    auto it = m_mapListeners.find(m_iJoinTaskId);
    if (it == m_mapListeners.end())
    {
        ClearGameState(eStayEndConnection);
        return;
    }
    ClearGameState(eStayEndQuiet);
    IBJBlackJackControllerListener* listener = it->second;
    m_mapListeners.erase(it);
    listener->OnJoinGame(kTableSocketFailed, nullptr);
}

void CBJBlackJackController::ScheduleGameStart(int seconds)
{
    if (seconds >= 0)
        m_pIdlePlayerActionController->StartGameAction(static_cast<float>(seconds + 3));
    else if (!m_bGameStartScheduled)
        m_pIdlePlayerActionController->StartGameAction(0);
    m_bGameStartScheduled = true;
}

void CBJBlackJackController::StopIdlePlayerTimer()
{
    m_pIdlePlayerActionController->StopIdlePlayerAction();
}

void CBJBlackJackController::StopIdleTableInsuracnePlayerTimer(const long long& playerId)
{
    m_pIdlePlayerActionController->RemoveIdleTableInsurancePlayer(playerId);
}

void CBJBlackJackController::OnXSellLoadingCompleted()
{
    RemoveLoading();
}

void CBJBlackJackController::StopTransactionManager()
{
    m_pTranMgr->StopListeningTransaction();
    m_pTranMgr->Reset();
}

void CBJBlackJackController::LeaveRoom(bool afterOwnLeave)
{
    QV_LOG_DEBUG("CBJBlackJackController LeaveRoom");
    ClearGameState(false);
    if (m_bNotEnoughChips || !afterOwnLeave)
    {
        if (HasView())
            m_pViewController->LeaveRoom(m_bNotEnoughChips, afterOwnLeave);
        return;
    }
    if (m_pViewController.isNull() || m_pViewController->IsShutdown())
        return;
    m_pViewController->Shutdown();
    ShowLoading(QVTemplate::eLOADING_TYPE_XS, QVTemplate::eLOADING_NEXT_BTN_TO_GAME_MODE_3);
    m_pIdlePlayerActionController->StartXSellLoadingAction(3);
}

void CBJBlackJackController::LeaveGameByUser(bool immediately)
{
    m_bUserLeaving = true;
    LeaveGame(immediately, false);
}

void CBJBlackJackController::LeaveGameByInvitation()
{
    m_bLeaveByInvitation = true;
    m_bOwnPlayerLeaving = true;
    PlayerPtr own = m_pGameInfo->GetCurrentPlayer();
    if (own)
        m_pBlackJackManager->LeaveGame(NewTaskId(), this, m_pGameInfo, own->GetPlayerId(), true,
                                       m_pGameInfo->GetPlayerSN(own->GetPlayerId()));
    DeleteVirtualPlayer(true);
}

void CBJBlackJackController::LeaveRoomByInvitation()
{
    if (!m_pViewController.isNull() && !m_pViewController->IsShutdown())
        m_pViewController->Shutdown();
}

void CBJBlackJackController::OnLeaveReply(int code, const Poco::AutoPtr<CQVServerData>& data)
{
    Poco::SharedPtr<QVTemplate::storage::CActionGameLeave> action;
    if (!data.isNull() && !data->GetAction().isNull())
        action = data->GetAction().cast<QVTemplate::storage::CActionGameLeave>();
    if (action.isNull())
        return;
    const long long pid = action->GetPid();
    const bool own = IsOwn(pid);
    const bool failed = code < 0 || !data->GetSuc();
    // A leave after the hand keeps the panels masked until the hand ends (the stream's leave after
    // the game gives them back); every other leave reply gives them back now.
    if (own && HasView() && (failed || action->GetLeaveRoomImmediately()))
        m_pViewController->EnablePanelMask(false);
    if (failed)
    {
        const int error = data->GetErrorCode();
        if (own && m_bLeaveByInvitation)
        {
            m_bLeaveByInvitation = false;
            LeaveRoomByInvitation();
            return;
        }
        if (own && action->GetLeaveRoomImmediately() && !m_bRejoinAfterLeave && m_iIdleStandCnt > 0 &&
            !m_bCallLeaveRoomByIdle60sec)
        {
            LeaveRoom(true);
            return;
        }
        if (error != kErrIgnorable && error != kErrIgnorableToo)
        {
            OnServerError(eOP_LEAVE, data);
            return;
        }
        // The server has the player gone already: as good as done.
    }
    if (action->GetGameId() != m_pGameInfo->GetGameId())
    {
        QV_LOG_DEBUG("Ignore unmatched game id response");
        return;
    }
    if (action->GetGameTransId() >= 0)
        m_pGameInfo->SetPlayerSN(pid, action->GetGameTransId());
    if (own)
    {
        if (m_bLeaveByInvitation)
        {
            m_bLeaveByInvitation = false;
            LeaveRoomByInvitation();
            return;
        }
        if (!action->GetLeaveRoomImmediately())
            return; // the stream's leave after the hand finishes it
        if (m_bRejoinAfterLeave)
        {
            QV_LOG_DEBUG("CBJBlackJackController trying to rejoin for the current player after leave");
            const int roomId = static_cast<int>(m_pGameInfo->GetRoomId());
            const int mode = static_cast<int>(m_pGameInfo->GetTableMode());
            const long long tableId = m_pGameInfo->GetTableId();
            ClearGameState(false);
            m_pBlackJackManager->GetTable(NewTaskId(), this, roomId, mode, tableId);
        }
        else if (m_iIdleStandCnt < 1 || m_bCallLeaveRoomByIdle60sec)
        {
            ClearGameState(true);
        }
        else
        {
            LeaveRoom(true);
        }
        return;
    }
    // Another player's leave: the virtual player's, which this client sent.
    PlayerPtr virtualPlayer = m_pGameInfo->GetVirtualPlayer();
    if (virtualPlayer)
    {
        m_bVirtualPlayerLeaving = true;
        m_pGiftConsumer->RemovePlayer(virtualPlayer->GetPlayerId());
    }
    if (!action->GetLeaveRoomImmediately())
        return;
    m_pGameInfo->SetPlayerAsLeft(pid);
    if (virtualPlayer)
    {
        ShowVirtualPlayerLeft(virtualPlayer);
        m_pGameInfo->SetVirtualPlayerId(-1);
    }
    else
    {
        ShowVirtualPlayerLeft(m_pGameInfo->GetPlayer(pid));
    }
    if (!m_bOwnPlayerLeaving && m_bOwnPlayerBet && m_pGameInfo->GetPlayerCount() == 1)
        CreateVirtualPlayer();
}

} // namespace controller
} // namespace blackjack
