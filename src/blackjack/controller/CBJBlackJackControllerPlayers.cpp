#include "blackjack/controller/CBJBlackJackController.h"
#include "blackjack/ui/CBJInGameView.h"

#include "blackjack/controller/CBJIdlePlayerActionController.h"
#include "blackjack/controller/CBJLevelUpPopupController.h"
#include "blackjack/controller/CBJVirtualPlayerActionController.h"
#include "blackjack/manager/CBJBlackJackManager.h"
#include "blackjack/manager/EBJGameOperation.h"
#include "blackjack/server/CBJGameActionServerData.h"
#include "blackjack/transaction/CBJConflictResolver.h"
#include "blackjack/transaction/model/CBJGameAction.h"
#include "blackjack/transaction/model/CBJGameStatus.h"
#include "blackjack/virtualPlayer/CBJVirtualPlayer.h"
#include "blackjack/virtualPlayer/CBJVirtualPlayerDecision.h"
#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVFramework/userdefault/IQVUserDefault.h"
#include "QVTemplate/manager/CAccountManager.h"
#include "QVTemplate/controller/CPopupQueueController.h"
#include "QVTemplate/manager/CGameInfoManager.h"
#include "QVTemplate/manager/CGiftManager.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserInfo.h"
#include "QVTemplate/storage/model/user/CLevel.h"
#include "QVTemplate/storage/model/user/CUser.h"
#include "QVTemplate/manager/CPlayerManager.h"
#include "QVTemplate/manager/CCoreExt.h"
#include "QVTemplate/manager/CMessageManager.h"
#include "QVTemplate/server/CQVServerCommunicator.h"
#include "QVTemplate/server/CQVServerData.h"
#include "QVTemplate/storage/action/game/CActionGameClaimReward.h"
#include "QVTemplate/storage/action/game/CActionGameGetTable.h"
#include "QVTemplate/storage/action/game/CActionGameJoin.h"
#include "QVTemplate/storage/action/game/CActionGameLeave.h"
#include "QVTemplate/storage/action/game/CWSGameActionSendGift.h"
#include "QVTemplate/storage/model/game/CTable.h"
#include "QVTemplate/storage/store/CCoreManagerGroup.h"
#include "QVTemplate/manager/CRetryClaimRewardManager.h"
#include "QVTemplate/storage/model/game/CInGameIdentity.h"
#include "QVTemplate/task/CAbstractTask.h"
#include "app/CAppHost.h"
#include "app/Config.h"
#include "QVTemplate/manager/CFbManager.h"
#include "blackjack/storage/CBJDealer.h"

#include <Poco/NumberParser.h>

#include <cstdio>
#include <exception>

namespace blackjack
{
namespace controller
{

using QVTemplate::server::CQVServerCommunicator;
using QVTemplate::server::CQVServerData;
using storage::CBJCards;
using storage::CBJPlayer;
using transaction::CBJGameAction;
using transaction::CBJGameTransaction;
using transaction::CBJTransactionBase;
using namespace manager;

namespace
{

const int kGambleId = 2;
const int kMaxSeats = 5;
const int kJoinRefusedError = 10006;
const int kNoBetLeaveSeconds = 60;
const int kEndOfHandSeconds = 20;
const int kMaxCardsInHand = 6;
const float kTableInsuranceSeconds = 25.0f;
// A viewer who sat a hand out this long is reported as leaving with the own claim.
const Poco::Timestamp::TimeDiff kIdleLeaveMicroseconds = 10000000;
const int kReceiveGiftAction = 100;
// Server error codes of the table's requests.
const int kErrNotIdleYet = 10000;
const int kErrGameIdMismatch = 10001;
const int kErrIgnorable = 10002;
const int kErrGameLogic = 10003;
const int kErrOutOfSync = 20000;
const int kErrIgnorableToo = 20001;
const float kNotIdleRetrySec = 3.0f;
// A player who never becomes idle (he keeps acting, or the server's clock runs late) is asked
// about for 30 s at most.
const int kMaxNotIdleResends = 10;

// Action mask bits of the action panel.
const int kMaskSplit = 1;
const int kMaskDouble = 2;
const int kMaskHitAndStand = 4 | 8;

// Pre-selected decisions on the bottom layer.
const int kDecisionStand = 0;
const int kDecisionSplit = 1;
const int kDecisionHit = 2;
const int kDecisionDouble = 3;

typedef Poco::AutoPtr<QVTemplate::manager::CCore> CorePtr;

Poco::SharedPtr<QVFramework::IQVUserDefault> UserDefault(const CorePtr& core)
{
    if (!core.isNull() && !core->GetUserDefault().isNull())
        return core->GetUserDefault();
    return CQVServerData::GetUserDefaultStore();
}

// The own player's id as the log-in stored it; 0 when there is none.
long long StoredPlayerId(const CorePtr& core)
{
    Poco::SharedPtr<QVFramework::IQVUserDefault> store = UserDefault(core);
    long long id = 0;
    if (!store.isNull() && store->GetInt64(QVFramework::eUSERDEFAULT_PLAYER_ID, id))
        return id;
    return 0;
}

Poco::AutoPtr<CBJGameAction> GameActionOf(const Poco::AutoPtr<CBJTransactionBase>& tran)
{
    if (tran.isNull() || tran->GetAction().isNull())
        return Poco::AutoPtr<CBJGameAction>();
    return tran->GetAction().cast<CBJGameAction>();
}

QVTemplate::storage::CUserPtr SignedInUser(const CorePtr& core)
{
    if (core.isNull() || core->GetAccountManager().isNull())
        return QVTemplate::storage::CUserPtr();
    return core->GetAccountManager()->GetCurrentUserCopy();
}

bool HandFinished(const Poco::SharedPtr<CBJCards>& hand)
{
    return hand.isNull() || hand->IsBlackJack() || hand->IsBust() || hand->GetSizeOfDeck() == kMaxCardsInHand;
}

} // namespace

CBJBlackJackController::CBJBlackJackController() : CBJBlackJackController(Options()) {}

CBJBlackJackController::CBJBlackJackController(const Options& options) : m_options(options)
{
    Build();
}

void CBJBlackJackController::Build()
{
    // Kept from here on: asking for the core takes its lock, which must not nest inside a delivery.
    m_pCore = QVTemplate::manager::CCore::GetExisting();
    const CorePtr& core = m_pCore;
    Poco::SharedPtr<QVTemplate::storage::CCoreManagerGroup> group;
    if (!core.isNull())
        group = core->GetCoreManagerGroup();
    m_pGameInfo = new storage::CBJGameInfo();
    long long ownId = StoredPlayerId(m_pCore);
    if (QVTemplate::storage::CUserPtr me = SignedInUser(m_pCore))
        ownId = me->GetPid();
    m_pTranMgr = new transaction::CBJTransactionManager(ownId, m_options.transactions);
    m_pBlackJackManager = new manager::CBJBlackJackManager(group);
    m_pVirtualPlayer = new virtualPlayer::CBJVirtualPlayer();
    m_pTranMgr->SetTransactionListener(this);
    m_iCurrentGameTranId = 0;
    m_iGameStatusTranId = 0;
    m_iCurrentHand = 0;
    m_iJoinTaskId = 0;
    m_llVirtualJoinTaskId = 0;
    m_llVirtualBetGameId = 0;
    m_llVirtualLeaveShownPid = 0;
    m_iInsuranceCount = 0;
    ResetFlags();
    m_pVirtualPlayerActionController = new CBJVirtualPlayerActionController();
    m_pVirtualPlayerActionController->SetBlackJackController(this);
    m_pIdlePlayerActionController = new CBJIdlePlayerActionController();
    m_pIdlePlayerActionController->SetBlackJackController(this);
    m_pGiftConsumer = new QVTemplate::controller::CGiftConsumer(
        core.isNull() ? Poco::AutoPtr<QVTemplate::manager::CPlayerManager>() : core->GetPlayerManager(),
        core.isNull() ? Poco::SharedPtr<QVTemplate::manager::CGiftManager>() : core->GetGiftManager());
    m_pGiftConsumer->SetHandler(this);
    m_pConflictResolver = new transaction::CBJConflictResolver();
    m_pConflictResolver->SetBlackJackManager(m_pBlackJackManager);
    m_pTranMgr->AssignScheduler(m_pConflictResolver);
    if (CAppHost* host = CAppHost::GetInstance())
        host->AddAppEventListener(this);
}

CBJBlackJackController::~CBJBlackJackController()
{
    if (CAppHost* host = CAppHost::GetInstance())
        host->RemoveAppEventListener(this);
    m_pTranMgr->SetTransactionListener(nullptr);
    m_pTranMgr->StopListeningTransaction();
    m_pVirtualPlayerActionController->StopTakingAction();
    m_pVirtualPlayerActionController->SetBlackJackController(nullptr);
    m_pVirtualPlayerActionController->release();
    m_pIdlePlayerActionController->StopAllAction();
    m_pIdlePlayerActionController->SetBlackJackController(nullptr);
    m_pGiftConsumer->SetHandler(nullptr);
    m_pIdlePlayerActionController->release();
}

void CBJBlackJackController::Shutdown()
{
    m_pVirtualPlayerActionController->StopTakingAction();
    m_pIdlePlayerActionController->StopAllAction();
    if (m_pGiftConsumer)
        m_pGiftConsumer->StopTimer();
}

void CBJBlackJackController::UpdateCurrentPlayerInfo()
{
    PlayerPtr own = m_pGameInfo->GetCurrentPlayer();
    QVTemplate::storage::CUserPtr user = SignedInUser(m_pCore);
    if (own.isNull() || user.isNull())
        return;
    own->SetChipStock(user->GetChip());
    if (HasView())
        m_pViewController->UpdateCurrentPlayerInfo(own);
}

void CBJBlackJackController::ResetFlags()
{
    m_bRejoinAfterLeave = false;
    m_bSnapshotShown = false;
    m_bOwnPlayerBet = false;
    m_bGameStartScheduled = false;
    m_bNotEnoughChips = false;
    m_bOwnPlayerLeaving = false;
    m_bVirtualPlayerLeaving = false;
    m_bGameStateCleared = false;
    m_bVirtualPlayerJoining = false;
    m_bInsuranceWins = false;
    m_bCallLeaveRoomByIdle60sec = false;
    m_bWaitingWsInit = false;
    m_bLeaveByInvitation = false;
    m_bGiftForTablePopupShown = false;
    ResetIdleStandCnt();
}

long long CBJBlackJackController::NewTaskId() const
{
    return QVTemplate::task::CAbstractTask::GenerateTaskId();
}

Poco::Timestamp CBJBlackJackController::ServerNow() const
{
    Poco::AutoPtr<QVTemplate::manager::CCoreExt> core = m_pCore.cast<QVTemplate::manager::CCoreExt>();
    if (!core.isNull())
        return core->GetServerTime().timestamp();
    return Poco::Timestamp();
}

void CBJBlackJackController::ReadOwnPlayerId()
{
    const long long id = StoredPlayerId(m_pCore);
    if (id != 0)
        m_pGameInfo->SetCurrentPlayerId(id);
}

bool CBJBlackJackController::IsOwn(long long pid) const
{
    return pid != 0 && m_pGameInfo->IsCurrentPlayer(pid);
}

bool CBJBlackJackController::IsVirtual(long long pid) const
{
    return pid > 0 && m_pGameInfo->IsVirtualPlayer(pid);
}

CBJBlackJackController::PlayerPtr CBJBlackJackController::MoveOwner(bool isVirtual) const
{
    return isVirtual ? m_pGameInfo->GetVirtualPlayer() : m_pGameInfo->GetCurrentPlayer();
}

bool CBJBlackJackController::HasView() const
{
    return !m_pViewController.isNull() && !m_pViewController->IsShutdown();
}

void CBJBlackJackController::SetViewController(const ui::CBJInGameViewControllerPtr& view)
{
    m_pViewController = view;
    if (m_pViewController.isNull())
    {
        m_pVirtualPlayerActionController->SetInGameViewController(nullptr);
        return;
    }
    m_pViewController->SetParentName("CBJBlackJackController");
    m_pVirtualPlayerActionController->SetInGameViewController(m_pViewController.get());
}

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
    if (action.isNull() || action->GetTable().isNull())
    {
        QV_LOG_ERROR("CBJBlackJackController get-table reply without a table");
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
    m_bWaitingWsInit = true;
    m_pTranMgr->InitializeWS(m_strToken, kGambleId, static_cast<int>(m_pGameInfo->GetRoomId()),
                             m_pGameInfo->GetTableId());
}

void CBJBlackJackController::OnTransactionConnectionInitialized(transaction::CBJTransactionManager*)
{
    m_bWaitingWsInit = false;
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
    if (m_bWaitingWsInit)
        LeaveRoom(false);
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

// ---------------------------------------------------------------------------------------------
// The hand

void CBJBlackJackController::StartNewGame()
{
    m_iCurrentHand = 0;
    m_mapNotIdleResends.clear();
    m_bInsuranceWins = false;
    for (const auto& entry : m_pGameInfo->GetPlayerList())
    {
        PlayerPtr player = entry.second;
        if (m_mapGameStatusPlayers.find(entry.first) == m_mapGameStatusPlayers.end())
            player->SetAsLeft();
        else
            player->AddToTotalBet(player->GetBet());
    }
    if (!m_bOwnPlayerLeaving && m_bOwnPlayerBet && m_pGameInfo->GetPlayerCount() == 1)
        CreateVirtualPlayer();
    m_pGameInfo->InitFirstPlayer();
    if (HasView())
        m_pViewController->StartNewGame(m_pGameInfo);
    // A hand never claimed at the table is claimed later from the recovery queue.
    const CorePtr& core = m_pCore;
    if (!core.isNull() && !core->GetRetryClaimRewardManager().isNull())
    {
        Poco::SharedPtr<QVTemplate::storage::CInGameIdentity> identity(
            new QVTemplate::storage::CInGameIdentity(static_cast<int>(m_pGameInfo->GetGamebleId()),
                                                     static_cast<int>(m_pGameInfo->GetRoomId()),
                                                     m_pGameInfo->GetTableId(), m_pGameInfo->GetGameId(),
                                                     Poco::SharedPtr<QVTemplate::storage::CInGamePlayer>()));
        core->GetRetryClaimRewardManager()->AddClaimRewardQueue(identity);
    }

    Poco::SharedPtr<storage::CBJDealer> dealer = m_pGameInfo->GetDealer();
    Poco::SharedPtr<CBJCards> dealerHand = dealer ? dealer->GetCards(0) : Poco::SharedPtr<CBJCards>();
    Poco::SharedPtr<storage::CBJCard> upCard =
        dealerHand ? dealerHand->GetLastCard() : Poco::SharedPtr<storage::CBJCard>();
    if (upCard && upCard->GetCardValue() == storage::EBJCardValue_Ace)
    {
        m_pGameInfo->SetGameStage(transaction::EBJGameStage_Insurance);
        PlayerPtr own = m_pGameInfo->GetCurrentPlayer();
        if (own && own->IsPlaying())
        {
            if (own->GetChipStock() < own->GetBet() / 2)
            {
                QV_LOG_DEBUG("current player doesn't have enough chips to buy insurance");
                Insurance(false, false);
            }
            else if (HasView())
            {
                m_pViewController->ShowInsurancePopup();
            }
        }
        PlayerPtr virtualPlayer = m_pGameInfo->GetVirtualPlayer();
        if (virtualPlayer && virtualPlayer->IsPlaying())
        {
            if (virtualPlayer->GetChipStock() < virtualPlayer->GetBet() / 2)
            {
                QV_LOG_DEBUG("Virtual player doesn't have enough chips to buy insurance");
                Insurance(false, true);
            }
            else
            {
                QV_LOG_DEBUG("Virtual player buy insurance");
                VirtualPlayerBuyInsurence();
            }
        }
        StartIdlePlayerRejectInsuranceTimer();
        return;
    }
    m_pGameInfo->SetGameStage(transaction::EBJGameStage_PlayersTurn);
    InitPlayerTurn();
}

void CBJBlackJackController::CountInsuranceAnswer()
{
    ++m_iInsuranceCount;
    QV_LOG_DEBUG("CBJBlackJackController WS - m_iInsuranceCount %d", m_iInsuranceCount);
    if (m_iInsuranceCount == m_pGameInfo->GetPlayingPlayerCount())
        NextStage(transaction::EBJGameStage_PlayersTurn);
}

void CBJBlackJackController::InitPlayerTurn()
{
    m_iCurrentHand = 0;
    PlayerPtr first = m_pGameInfo->GetFirstPlayer();
    PlayerPtr own = m_pGameInfo->GetCurrentPlayer();
    if (first && own && first.get() == own.get())
    {
        Poco::SharedPtr<CBJCards> hand = own->GetCards(0);
        if (hand && hand->IsBlackJack())
        {
            Stand(0, false);
        }
        else
        {
            ShowActionPanelForCurrentPlayer(0, false);
            if (HasView())
                m_pViewController->NextPlayer(own);
        }
        return;
    }
    ShowActionPanelForCurrentPlayer(0, true);
    if (!first)
        return;
    if (IsVirtual(first->GetPlayerId()))
    {
        if (HasView())
            m_pViewController->NextPlayer(first);
        VirtualPlayerDoCardAction(0, 2);
    }
    else if (HasView())
    {
        m_pViewController->NextPlayer(first);
    }
}

bool CBJBlackJackController::ShowActionPanelForCurrentPlayer(int handIndex, bool preSelect)
{
    PlayerPtr own = m_pGameInfo->GetCurrentPlayer();
    ui::CBJInGameView* view = HasView() ? m_pViewController->GetInGameView() : nullptr;
    if (!own || !own->IsPlaying())
    {
        if (view)
            view->HideActionPanel(false);
        return false;
    }
    Poco::SharedPtr<CBJCards> hand = own->GetCards(handIndex);
    if (!hand)
        return false;
    if (hand->IsBust() || hand->IsBlackJack() || hand->GetSizeOfDeck() > kMaxCardsInHand)
    {
        QV_LOG_DEBUG("IsBust: %d, IsBlackJack: %d, Deck Size: %d", hand->IsBust() ? 1 : 0,
                     hand->IsBlackJack() ? 1 : 0, hand->GetSizeOfDeck());
        return false;
    }
    int mask = kMaskHitAndStand;
    if (hand->IsSplitable() && own->GetNumOfHands() < 3)
    {
        if (own->GetChipStock() < own->GetBet())
            QV_LOG_DEBUG("current player doesn't have enough chips to split");
        else
            mask += kMaskSplit;
    }
    if (hand->GetSizeOfDeck() == 2)
    {
        if (own->GetChipStock() < own->GetBet())
            QV_LOG_DEBUG("current player doesn't have enough chips to double");
        else
            mask += kMaskDouble;
    }
    if (!HasView())
        return false;
    if (preSelect)
    {
        m_pViewController->ShowActionPanel(mask, handIndex, true);
        return false;
    }
    storage::CBJGameInfoPtr keep = m_pGameInfo;
    const int selected = view && view->GetBottomLayer() ? view->GetBottomLayer()->GetSelectedValue() : -1;
    switch (selected)
    {
    case kDecisionStand:
        Stand(handIndex, false);
        break;
    case kDecisionSplit:
        Split(handIndex, false);
        break;
    case kDecisionHit:
        Hit(handIndex, false);
        break;
    case kDecisionDouble:
        Double(handIndex, false);
        break;
    default:
        m_pViewController->ShowActionPanel(mask, handIndex, false);
        return true;
    }
    if (view)
        view->HideActionPanel(true);
    return false;
}

void CBJBlackJackController::StandPlayer(const long long& tranId, const long long& playerId, int hand)
{
    m_pGameInfo->SetPlayerSN(playerId, tranId);
    // He acted after all: a pending "not idle yet" answer about him is not sent again.
    auto asked = m_mapNotIdleResends.find(playerId);
    if (asked != m_mapNotIdleResends.end())
        asked->second = kMaxNotIdleResends;
    PlayerPtr player = m_pGameInfo->GetPlayer(playerId);
    if (player && HasView())
        m_pViewController->Stand(player, hand);
    if (player && hand < player->GetNumOfHands() - 1)
    {
        m_iCurrentHand = hand + 1;
        if (IsOwn(playerId))
        {
            Poco::SharedPtr<CBJCards> next = player->GetCards(hand + 1);
            if (next && next->IsBlackJack())
                Stand(hand + 1, false);
            else
                ShowActionPanelForCurrentPlayer(hand + 1, false);
        }
        else if (IsVirtual(playerId))
        {
            VirtualPlayerDoCardAction(hand + 1, player->GetNumOfHands() > 2 ? 3 : 2);
        }
        return;
    }
    PlayerPtr next;
    if (player)
    {
        m_iCurrentHand = 0;
        next = m_pGameInfo->UpdateNextActivePlayer(playerId);
    }
    if (!next)
    {
        if (HasView())
            m_pViewController->NextPlayer(PlayerPtr());
        NextStage(transaction::EBJGameStage_DealersTurn);
        return;
    }
    if (HasView())
        m_pViewController->NextPlayerPreAction();
    const long long nextId = next->GetPlayerId();
    if (IsOwn(nextId))
    {
        Poco::SharedPtr<CBJCards> current = next->GetCards(m_iCurrentHand);
        if (current && current->IsBlackJack())
        {
            if (HasView())
                m_pViewController->NextPlayer(player);
            Stand(m_iCurrentHand, false);
        }
        else if (ShowActionPanelForCurrentPlayer(m_iCurrentHand, false) && HasView())
        {
            m_pViewController->NextPlayer(next);
        }
    }
    else if (IsVirtual(nextId))
    {
        if (HasView())
            m_pViewController->NextPlayer(next);
        VirtualPlayerDoCardAction(m_iCurrentHand, 2);
    }
    else if (HasView())
    {
        m_pViewController->NextPlayer(next);
    }
}

void CBJBlackJackController::PlayerActionTimeout(const PlayerPtr& player)
{
    if (!player)
        return;
    const long long pid = player->GetPlayerId();
    QV_LOG_DEBUG("CBJBlackJackController::PlayerActionTimeout - game id: %lld , player id: %lld",
                 m_pGameInfo->GetGameId(), pid);
    const int stage = m_pGameInfo->GetGameStage();
    if (IsOwn(pid))
    {
        if (stage == transaction::EBJGameStage_Insurance)
        {
            Insurance(false, false);
        }
        else if (stage == transaction::EBJGameStage_PlayersTurn)
        {
            if (player->GetNumOfHands() <= 1 || m_iCurrentHand >= player->GetNumOfHands() - 1)
            {
                --m_iIdleStandCnt;
                if (m_iIdleStandCnt <= 0)
                {
                    IdleAutoStand(m_iCurrentHand);
                    return;
                }
            }
            Stand(m_iCurrentHand, false);
        }
        return;
    }
    if (IsVirtual(pid))
    {
        if (stage == transaction::EBJGameStage_Insurance)
            Insurance(false, true);
        else if (stage == transaction::EBJGameStage_PlayersTurn)
            Stand(m_iCurrentHand, true);
        return;
    }
    // Moving an idle player on is quicker when this client plays next.
    float delay = 10.0f;
    PlayerPtr after = m_pGameInfo->GetNextPlayer(pid);
    if (after)
    {
        if (IsOwn(after->GetPlayerId()) || IsVirtual(after->GetPlayerId()))
            delay = 3.0f;
    }
    else
    {
        PlayerPtr first = m_pGameInfo->GetFirstPlayer();
        if (first && IsOwn(first->GetPlayerId()))
            delay = 3.0f;
    }
    if (stage == transaction::EBJGameStage_Insurance)
        m_pIdlePlayerActionController->TakeIdlePlayerAction(pid, storage::EBJActionType_Insure,
                                                            m_iCurrentHand, delay);
    else if (stage == transaction::EBJGameStage_PlayersTurn)
        m_pIdlePlayerActionController->TakeIdlePlayerAction(pid, storage::EBJActionType_Stand, m_iCurrentHand,
                                                            delay);
}

void CBJBlackJackController::SetDealerAction(const Poco::AutoPtr<CBJTransactionBase>& tran, bool)
{
    Poco::AutoPtr<CBJGameAction> action = GameActionOf(tran);
    if (action.isNull())
        return;
    Poco::SharedPtr<storage::CBJDealer> dealer = m_pGameInfo->GetDealer();
    if (ShouldUpdateGameInfo() && dealer)
        dealer->SetLastGameAction(action->GetTranType());
    if (action->GetTranType() != transaction::EBJTransactionType_Deal)
        return;
    Poco::SharedPtr<CBJCards> cards = action->GetAllCards();
    if (!cards || cards->GetSizeOfDeck() == 0)
    {
        QV_LOG_ERROR("CBJBlackJackController dealer has no card");
    }
    else
    {
        Poco::SharedPtr<storage::CBJCard> first = cards->GetCard(0);
        if (first->GetIsFaceDown())
            QV_LOG_ERROR("CBJBlackJackController should not flip a face down card");
        if (!dealer)
        {
            dealer = new storage::CBJDealer();
            m_pGameInfo->SetDealer(dealer);
        }
        if (ShouldUpdateGameInfo())
        {
            Poco::SharedPtr<CBJCards> hand = dealer->GetCards(0);
            if (!hand)
            {
                hand = storage::CBJPerson::CreateCards();
                dealer->AddOneHandofCards(hand);
            }
            hand->FlipTheFirstDownCard(first->GetSuit(), first->GetCardValue());
        }
        if (HasView())
            m_pViewController->ShowDealerFaceDownCard(first);
        for (int i = 2; i < cards->GetSizeOfDeck(); ++i)
        {
            Poco::SharedPtr<storage::CBJCard> card = cards->GetCard(i);
            if (ShouldUpdateGameInfo())
                dealer->AddCard(card, 0);
            if (HasView())
                m_pViewController->DealerHit(dealer, card);
        }
    }
    if (m_bInsuranceWins)
    {
        UpdatePlayerInsuranceResult(true);
        ShowInsuranceResult(true);
    }
    m_pIdlePlayerActionController->StartEndGameAction(kEndOfHandSeconds);
    CalcGameResult();
}

void CBJBlackJackController::UpdatePlayerInsuranceResult(bool dealerBlackJack)
{
    for (const auto& entry : m_pGameInfo->GetPlayerList())
    {
        PlayerPtr player = entry.second;
        if (!player->GetIsInsuranceBought())
            continue;
        const long long half = player->GetBet() / 2;
        if (dealerBlackJack)
        {
            const long long payout = half * 3;
            player->AddChip(payout);
            player->SetWinInsuranceChip(payout);
        }
        else
        {
            player->AddToTotalBet(-half);
        }
    }
}

void CBJBlackJackController::ShowInsuranceResult(bool dealerBlackJack)
{
    if (!HasView())
        return;
    for (const auto& entry : m_pGameInfo->GetPlayerList())
        if (entry.second->GetIsInsuranceBought())
            m_pViewController->ShowInsuranceResult(PlayerPtr(entry.second), dealerBlackJack);
}

void CBJBlackJackController::CalcGameResult()
{
    ui::CBJInGameView* view = HasView() ? m_pViewController->GetInGameView() : nullptr;
    if (view)
        view->UpdateEndGameCardValue();
    if (m_iIdleStandCnt < 1 && !m_bOwnPlayerLeaving)
    {
        LeaveGame(false, false);
        DeleteVirtualPlayer(false);
    }
    else if (m_pGameInfo->GetPlayerCount() > 2 && !m_bVirtualPlayerLeaving)
    {
        DeleteVirtualPlayer(true);
    }
    for (const auto& entry : m_pGameInfo->GetPlayerList())
    {
        PlayerPtr player = entry.second;
        if (player->IsPlaying())
            CalcAndClaimReward(player, IsOwn(entry.first) || IsVirtual(entry.first));
    }
    PlayerPtr own = m_pGameInfo->GetCurrentPlayer();
    if (own && own->GetChipStock() < own->GetBet())
    {
        m_bNotEnoughChips = true;
        LeaveGame(true, false);
    }
}

void CBJBlackJackController::EndGame(const long long& nextGameId)
{
    m_pVirtualPlayerActionController->StopTakingAction();
    m_pIdlePlayerActionController->StopAllAction();
    m_pVirtualPlayer->EndTheGame();
    m_pGameInfo->SetGameStage(transaction::EBJGameStage_Ended);
    if (HasView())
        m_pViewController->EndGame(m_pTranMgr.get(), nextGameId);
}

void CBJBlackJackController::ClearGameState(bool offerRejoin)
{
    if (m_bGameStateCleared)
        return;
    m_bGameStateCleared = true;
    StopTransactionManager();
    m_pVirtualPlayerActionController->StopTakingAction();
    m_pIdlePlayerActionController->StopAllAction();
    m_pGameInfo->ResetGameInfo();
    if (offerRejoin && HasView())
        m_pViewController->RejoinGame();
}

// ---------------------------------------------------------------------------------------------
// The stream

void CBJBlackJackController::OnGameActionMsgReceived(
    transaction::CBJTransactionManager*, const std::vector<Poco::AutoPtr<CBJGameTransaction>>& run,
    bool queued)
{
    SetGameAction(run, queued);
}

void CBJBlackJackController::OnGameTransactionReceived(transaction::CBJTransactionManager*,
                                                       const TransactionList& list, bool queued)
{
    SetGameTransactions(list, queued);
}

void CBJBlackJackController::OnPlayerActionMsgReceived(
    transaction::CBJTransactionManager*,
    const std::vector<Poco::AutoPtr<transaction::CBJPlayerTransaction>>& run, bool)
{
    for (const auto& tran : run)
    {
        // A player transaction carries its action as the player action.
        if (tran.isNull() || tran->GetPlayerAction().isNull())
        {
            QV_LOG_ERROR("CBJBlackJackController player transaction without an action");
            continue;
        }
        if (tran->GetPlayerAction()->GetActionType() != kReceiveGiftAction)
            continue;
        Poco::AutoPtr<QVTemplate::storage::CWSPlayerActionReceiveGift> gift =
            tran->GetPlayerAction().cast<QVTemplate::storage::CWSPlayerActionReceiveGift>();
        if (!gift.isNull())
            m_pGiftConsumer->ReceiveGift(gift->GetToPid(), gift);
    }
}

void CBJBlackJackController::OnTransactionRetryFailed(transaction::CBJTransactionManager*)
{
    // Every later time-out of a stream that gave up says so again; the table is gone already.
    if (m_bGameStateCleared)
        return;
    ClearGameState(false);
    if (HasView())
        m_pViewController->ShowConnectionProblemPopup();
}

void CBJBlackJackController::SetGameTransactions(const TransactionList& list, bool queued)
{
    for (size_t i = 0; i < list.size(); ++i)
    {
        // Once the table is given up (a claim that ends the stay, a leave), what the stream still
        // delivers, in this run or one already on its way, is no longer this table's to show.
        if (m_bGameStateCleared)
        {
            QV_LOG_DEBUG("CBJBlackJackController the table was left, %d transaction(s) of the run dropped",
                         static_cast<int>(list.size() - i));
            break;
        }
        SetGameTransaction(list[i], !queued || i + 1 == list.size());
    }
}

int CBJBlackJackController::GetGameStageByGameTransType(transaction::EBJTransactionType type)
{
    switch (type)
    {
    case transaction::EBJTransactionType_Start:
        return 2;
    case transaction::EBJTransactionType_End:
        return 4;
    case transaction::EBJTransactionType_Deal:
        return 3;
    case transaction::EBJTransactionType_None:
    case transaction::EBJTransactionType_SetBet:
    case transaction::EBJTransactionType_Hit:
    case transaction::EBJTransactionType_Stand:
    case transaction::EBJTransactionType_Double:
    case transaction::EBJTransactionType_Split:
    case transaction::EBJTransactionType_Insure:
    case transaction::EBJTransactionType_ClaimReward:
    case transaction::EBJTransactionType_TableLeave:
        return -1;
    default:
        return static_cast<int>(type) == 21 ? -1 : 0;
    }
}

void CBJBlackJackController::SetGameTransaction(const Poco::AutoPtr<CBJTransactionBase>& tran, bool animate)
{
    if (tran.isNull())
        return;
    QV_LOG_DEBUG(
        "CBJBlackJackController processing game id %lld tran id %lld player id %lld with animation: %d",
        tran->GetTranCatId(), tran->GetTranId(), tran->GetPlayerId(), animate ? 1 : 0);
    m_iCurrentGameTranId = tran->GetTranId();
    m_pGameInfo->SetCurrentTranIdId(tran->GetTranId());
    // Every released game transaction carries the table's sequence numbers.
    Poco::AutoPtr<CBJGameTransaction> gameTran = tran.cast<CBJGameTransaction>();
    if (!gameTran.isNull())
        m_pGameInfo->UpdateSN(gameTran->GetSNMap());
    if (tran->GetAction().isNull())
    {
        QV_LOG_ERROR("CBJBlackJackController transaction %lld has no action", tran->GetTranId());
        return;
    }
    // One bad payload costs only its own transaction; the rest of the run still applies.
    try
    {
        const int actionType = tran->GetAction()->GetActionType();
        if (actionType == 0)
        {
            Poco::AutoPtr<QVTemplate::storage::CWSGameActionSendGift> gift =
                tran->GetAction().cast<QVTemplate::storage::CWSGameActionSendGift>();
            PlayerPtr sender = gift.isNull() ? PlayerPtr() : m_pGameInfo->GetPlayer(gift->GetFromPid());
            if (sender && HasView())
                m_pViewController->SendGifts(sender, gift->GetToPidList(), gift->GetItemId(),
                                             gift->GetDuration(), gift->GetAnimation_mode());
            return;
        }
        if (actionType == 1)
        {
            UseGift(tran->GetAction().cast<QVTemplate::storage::CWSGameActionUseGift>(), tran->GetPlayerId(),
                    Poco::SharedPtr<QVTemplate::storage::CInGameIdentity>());
            return;
        }
        Poco::AutoPtr<CBJGameAction> action = GameActionOf(tran);
        if (action.isNull())
            return;
        switch (action->GetTranType())
        {
        case transaction::EBJTransactionType_PrepareStart:
            QV_LOG_DEBUG("CBJBlackJackController WS - prepare start");
            if (!m_bGiftForTablePopupShown && ShowGiftForTablePopup())
                m_bGiftForTablePopupShown = true;
            m_pGameInfo->SetCurrentPlayerLastWonAmount(0);
            return;
        case transaction::EBJTransactionType_Start:
            QV_LOG_DEBUG("CBJBlackJackController WS - start");
            UpdateStartGameWaitingList();
            StartNewGame();
            return;
        case transaction::EBJTransactionType_End:
            QV_LOG_DEBUG("CBJBlackJackController WS - end");
            EndGame(action->GetNextGameId());
            if (!m_pGiftForTablePopupController.isNull())
            {
                m_pGiftForTablePopupController->ClosePopup();
                m_pGiftForTablePopupController = nullptr;
            }
            return;
        case transaction::EBJTransactionType_Next:
        {
            const transaction::EBJGameStage last = m_pGameInfo->GetGameStage();
            m_pGameInfo->SetGameStage(static_cast<transaction::EBJGameStage>(action->GetGameStage()));
            if (action->GetGameStage() == transaction::EBJGameStage_PlayersTurn)
            {
                QV_LOG_DEBUG("CBJBlackJackController WS - next (player turn)");
                if (last == transaction::EBJGameStage_Insurance)
                {
                    UpdatePlayerInsuranceResult(false);
                    ShowInsuranceResult(false);
                }
                InitPlayerTurn();
            }
            else if (action->GetGameStage() == transaction::EBJGameStage_DealersTurn)
            {
                QV_LOG_DEBUG("CBJBlackJackController WS - next (dealer turn)");
                if (last == transaction::EBJGameStage_Insurance)
                    m_bInsuranceWins = true;
                else if (HasView())
                    m_pViewController->NextPlayer(PlayerPtr());
            }
            break;
        }
        default:
            break;
        }

        const long long pid = tran->GetPlayerId();
        if (IsVirtual(pid))
            ApplyVirtualPlayerAction(tran);
        else if (IsOwn(pid))
            ApplyOwnPlayerAction(tran);
        else if (pid != 0)
            SetPlayerAction(tran, animate);
        else
            SetDealerAction(tran, animate);
    }
    catch (const std::exception& e)
    {
        QV_LOG_ERROR("CBJBlackJackController skipped transaction %lld: %s", tran->GetTranId(), e.what());
    }
}

void CBJBlackJackController::ApplyVirtualPlayerAction(const Poco::AutoPtr<CBJTransactionBase>& tran)
{
    Poco::AutoPtr<CBJGameAction> action = GameActionOf(tran);
    const long long pid = tran->GetPlayerId();
    PlayerPtr player = m_pGameInfo->GetPlayer(pid);
    switch (action->GetTranType())
    {
    case transaction::EBJTransactionType_Join:
    {
        QV_LOG_DEBUG("CBJBlackJackController WS - join (AI player)");
        m_pGiftConsumer->SetVirtualPlayerIdentity(TableIdentity(player));
        PlayerPtr own = m_pGameInfo->GetCurrentPlayer();
        if (!own || own->GetPosition() < 0)
        {
            QV_LOG_DEBUG(
                "CBJBlackJackController WS - current leaves because there is somehow no seat for him");
            m_bRejoinAfterLeave = true;
            LeaveGame(true, false);
        }
        else if (player)
        {
            VirtualPlayerSetBet();
            if (HasView())
                m_pViewController->JoinGame(player);
        }
        break;
    }
    case transaction::EBJTransactionType_Stand:
        StandPlayer(tran->GetTranId(), pid, action->GetHandIndex());
        break;
    case transaction::EBJTransactionType_ClaimReward:
        if (player)
            PlayerClaimReward(tran->GetTranId(), pid, action->GetLevel(), player->GetLastChipDelta(),
                              player->GetLastExpDelta());
        break;
    case transaction::EBJTransactionType_Leave:
    case transaction::EBJTransactionType_LeaveAfterGame:
        // The virtual player's leave that this client asked for completes here.
        if (action->GetTranType() == transaction::EBJTransactionType_LeaveAfterGame &&
            m_pGameInfo->GetGameStage() != transaction::EBJGameStage_Betting &&
            m_pGameInfo->GetGameStage() != transaction::EBJGameStage_Ended)
            break;
        m_pGameInfo->SetPlayerAsLeft(pid);
        ShowVirtualPlayerLeft(player);
        m_pGameInfo->SetVirtualPlayerId(-1);
        m_bVirtualPlayerLeaving = false;
        break;
    default:
        break;
    }
}

void CBJBlackJackController::ApplyOwnPlayerAction(const Poco::AutoPtr<CBJTransactionBase>& tran)
{
    Poco::AutoPtr<CBJGameAction> action = GameActionOf(tran);
    const long long pid = tran->GetPlayerId();
    switch (action->GetTranType())
    {
    case transaction::EBJTransactionType_Join:
        QV_LOG_DEBUG("CBJBlackJackController WS - join (current player)");
        m_pGiftConsumer->Init(TableIdentity(m_pGameInfo->GetCurrentPlayer()), true);
        if (!m_bOwnPlayerBet && HasView())
            m_pViewController->ShowSetBetPanel();
        break;
    case transaction::EBJTransactionType_Stand:
        StandPlayer(tran->GetTranId(), pid, action->GetHandIndex());
        break;
    case transaction::EBJTransactionType_Leave:
        if (!m_bOwnPlayerLeaving)
            ClearGameState(true);
        break;
    case transaction::EBJTransactionType_LeaveAfterGame:
    {
        if (HasView())
            m_pViewController->EnablePanelMask(false);
        const int stage = m_pGameInfo->GetGameStage();
        if (stage == transaction::EBJGameStage_Betting || stage == transaction::EBJGameStage_Ended)
        {
            if (m_iIdleStandCnt < 1 || m_bCallLeaveRoomByIdle60sec)
                ClearGameState(true);
            else if (stage == transaction::EBJGameStage_Ended)
                LeaveRoom(false);
        }
        break;
    }
    case transaction::EBJTransactionType_ClaimReward:
    {
        PlayerPtr own = m_pGameInfo->GetCurrentPlayer();
        PlayerClaimReward(tran->GetTranId(), pid, action->GetLevel(), own ? own->GetLastChipDelta() : 0,
                          own ? own->GetLastExpDelta() : 0);
        break;
    }
    default:
        break;
    }
}

void CBJBlackJackController::SetGameAction(const std::vector<Poco::AutoPtr<CBJGameTransaction>>& list,
                                           bool queued)
{
    // A game status still on its way once the table is given up belongs to a table left.
    if (list.empty() || m_bGameStateCleared)
        return;
    const Poco::AutoPtr<CBJGameTransaction>& first = list.front();
    m_pGameInfo->SetGamebleId(first->GetGambleId());
    m_pGameInfo->SetRoomId(first->GetRoomId());
    m_pGameInfo->SetTableId(first->GetTableId());
    m_pGameInfo->UpdateSN(list.back()->GetSNMap());
    if (m_pGameInfo->GetGameId() < first->GetGameId())
    {
        QV_LOG_DEBUG("CBJBlackJackController WS - Game ID is changed from %lld to %lld",
                     m_pGameInfo->GetGameId(), first->GetGameId());
        m_pGameInfo->SetGameId(first->GetGameId());
        InitForNewTable(false);
    }
    if (first->GetGameStartTime() > Poco::Timestamp::fromEpochTime(0))
        m_pGameInfo->SetGameStartTime(Poco::DateTime(first->GetGameStartTime()));

    Poco::SharedPtr<transaction::CBJGameStatus> status;
    Poco::AutoPtr<CBJGameTransaction> statusTran;
    std::map<long long, int> leaves;
    for (auto it = list.rbegin(); it != list.rend(); ++it)
    {
        if (!status && (*it)->GetGameStatus())
        {
            status = (*it)->GetGameStatus();
            statusTran = *it;
        }
        Poco::AutoPtr<CBJGameAction> action =
            GameActionOf(Poco::AutoPtr<CBJTransactionBase>(const_cast<CBJGameTransaction*>(it->get()), true));
        if (action.isNull())
            continue;
        if (action->GetTranType() == transaction::EBJTransactionType_Leave)
            ++leaves[(*it)->GetPlayerId()];
        else if (action->GetTranType() == transaction::EBJTransactionType_Join)
            --leaves[(*it)->GetPlayerId()];
    }
    if (status)
    {
        QV_LOG_DEBUG("CBJBlackJackController WS - updating game status");
        m_pGameInfo->SetSeatOrderList(status->GetSeatOrderList());
        m_pGameInfo->SetLastActionPlayerId(status->GetLastActionPlayerId());
        m_pGameInfo->SetLastActionTime(status->GetLastActionTime());
        m_pGameInfo->SetGameStage(status->GetGameStage());
        m_iGameStatusTranId = statusTran->GetTranId();
        if (status->GetDealer())
            m_pGameInfo->SetDealer(status->GetDealer());
        m_mapGameStatusPlayers.clear();
        QVTemplate::storage::CUserPtr me = SignedInUser(m_pCore);
        for (const auto& entry : status->GetPlayerList())
        {
            if (me && IsOwn(entry.first))
            {
                PlayerPtr own = entry.second;
                own->SetLevel(me->GetLvl());
            }
            m_pGameInfo->AddPlayer(entry.second);
            m_mapGameStatusPlayers[entry.first] = entry.second;
        }
        UpdateGiftConsumerPlayers();
        for (const auto& entry : leaves)
            if (entry.second > 0)
                m_pGameInfo->SetPlayerAsLeft(entry.first);
        if (status->GetGameStage() == transaction::EBJGameStage_Betting && m_bOwnPlayerBet)
        {
            const double seconds =
                static_cast<double>(m_pGameInfo->GetGameStartTime().timestamp().epochMicroseconds() -
                                    ServerNow().epochMicroseconds()) /
                1000000.0;
            ScheduleGameStart(static_cast<int>(seconds + 2.0));
        }
        if (!m_bSnapshotShown)
        {
            m_bSnapshotShown = true;
            if (HasView())
                m_pViewController->ShowSnapshot(m_pGameInfo);
            if (status->GetGameStage() == transaction::EBJGameStage_PlayersTurn)
            {
                PlayerPtr active;
                const long long last = m_pGameInfo->GetLastActionPlayerId();
                if (last != 0)
                {
                    active = m_pGameInfo->UpdateActivePlayer(last);
                    if (active && active->GetIsViewing())
                        active = m_pGameInfo->GetNextPlayer(last);
                }
                else
                {
                    m_pGameInfo->InitFirstPlayer();
                    active = m_pGameInfo->GetActivePlayer();
                }
                if (HasView())
                    m_pViewController->NextPlayer(active);
                m_iCurrentHand = 0;
            }
        }
        if (!m_bOwnPlayerBet && HasView())
            m_pViewController->ShowSetBetPanel();
    }
    TransactionList all(list.begin(), list.end());
    SetGameTransactions(all, queued);
}

void CBJBlackJackController::SetPlayerAction(const Poco::AutoPtr<CBJTransactionBase>& tran, bool)
{
    const long long pid = tran->GetPlayerId();
    PlayerPtr player = m_pGameInfo->GetPlayer(pid);
    if (!player)
    {
        QV_LOG_ERROR("CBJBlackJackController WS - SetPlayerAction: player not exist");
        return;
    }
    Poco::AutoPtr<CBJGameAction> action = GameActionOf(tran);
    const bool update = ShouldUpdateGameInfo();
    if (update)
        player->SetLastGameAction(action->GetTranType());
    const int hand = action->GetHandIndex();
    Poco::SharedPtr<CBJCards> cards = action->GetCards();
    const bool needsCards = action->GetTranType() == transaction::EBJTransactionType_Hit ||
                            action->GetTranType() == transaction::EBJTransactionType_Double ||
                            action->GetTranType() == transaction::EBJTransactionType_Split;
    if (needsCards && (!cards || cards->GetSizeOfDeck() == 0 ||
                       (action->GetTranType() == transaction::EBJTransactionType_Split &&
                        (!action->GetSplitCards() || action->GetSplitCards()->GetSizeOfDeck() == 0))))
    {
        QV_LOG_ERROR("CBJBlackJackController WS - transaction %lld of player %lld has no cards; skipped",
                     tran->GetTranId(), pid);
        return;
    }
    switch (action->GetTranType())
    {
    case transaction::EBJTransactionType_Join:
        QV_LOG_DEBUG("CBJBlackJackController WS - join %lld", pid);
        if (HasView())
            m_pViewController->JoinGame(player);
        break;
    case transaction::EBJTransactionType_Leave:
        QV_LOG_DEBUG("CBJBlackJackController WS - leave %lld", pid);
        OtherPlayerLeaves(tran, player);
        break;
    case transaction::EBJTransactionType_SetBet:
        QV_LOG_DEBUG("CBJBlackJackController WS - bet %lld", pid);
        if (update)
        {
            player->SetBet(action->GetBet());
            player->SetIdleLeaveTimestamp(Poco::Timestamp::fromEpochTime(0));
        }
        break;
    case transaction::EBJTransactionType_Hit:
    case transaction::EBJTransactionType_Double:
    {
        const bool isDouble = action->GetTranType() == transaction::EBJTransactionType_Double;
        QV_LOG_DEBUG(isDouble ? "CBJBlackJackController WS - double %lld"
                              : "CBJBlackJackController WS - hit %lld",
                     pid);
        if (update)
        {
            if (isDouble)
            {
                player->DeductChip(player->GetBet());
                player->AddToTotalBet(player->GetBet());
                player->DoubleBet(hand);
            }
            player->AddCards(cards, hand);
        }
        if (HasView())
        {
            if (isDouble)
                m_pViewController->Double(player, cards->GetCard(0), hand);
            else
                m_pViewController->Hit(player, cards->GetCard(0), hand);
            Poco::SharedPtr<CBJCards> now = player->GetCards(hand);
            if (now && now->IsBust())
                m_pViewController->ShowPlayerResult(player, 0, hand, false);
        }
        break;
    }
    case transaction::EBJTransactionType_Stand:
        QV_LOG_DEBUG("CBJBlackJackController WS - stand %lld", pid);
        StopIdlePlayerTimer();
        StandPlayer(tran->GetTranId(), pid, hand);
        break;
    case transaction::EBJTransactionType_Split:
    {
        QV_LOG_DEBUG("CBJBlackJackController WS - split %lld", pid);
        const int splitHand = action->GetSplitHandIndex();
        if (update)
        {
            player->DeductChip(player->GetBet());
            player->AddToTotalBet(player->GetBet());
            player->SplitCard(hand);
            player->AddCard(cards->GetCard(0), hand);
            player->AddCard(action->GetSplitCards()->GetCard(0), splitHand);
        }
        if (HasView())
            m_pViewController->Split(player, cards->GetCard(0), action->GetSplitCards()->GetCard(0),
                                     splitHand, hand);
        break;
    }
    case transaction::EBJTransactionType_Insure:
    {
        QV_LOG_DEBUG("CBJBlackJackController WS - insurance %lld", pid);
        const long long half = player->GetBet() / 2;
        if (update)
        {
            player->SetIsInsuranceBought(action->GetIsInsuranceBought());
            if (action->GetIsInsuranceBought())
                player->DeductChip(half);
        }
        StopIdleTableInsuracnePlayerTimer(pid);
        if (action->GetIsInsuranceBought() && HasView())
            m_pViewController->BuyInsurance(player, half);
        CountInsuranceAnswer();
        break;
    }
    case transaction::EBJTransactionType_ClaimReward:
        // Another player's winnings were credited when this client settled the hand.
        QV_LOG_DEBUG("CBJBlackJackController WS - reward %lld", pid);
        break;
    default:
        break;
    }
}

void CBJBlackJackController::OtherPlayerLeaves(const Poco::AutoPtr<CBJTransactionBase>& tran,
                                               const PlayerPtr& player)
{
    const long long pid = tran->GetPlayerId();
    if (ShouldUpdateGameInfo())
        m_pGameInfo->SetPlayerAsLeft(pid);
    // The virtual player's leave reply may have taken it off the table already.
    if (HasView() && (pid != m_llVirtualLeaveShownPid || pid <= 0))
        m_pViewController->LeaveGame(player);
    PlayerPtr active = m_pGameInfo->GetActivePlayer();
    if (active && active->GetPlayerId() == pid)
    {
        m_iCurrentHand = 0;
        PlayerPtr next = m_pGameInfo->UpdateNextActivePlayer(pid);
        if (next && IsOwn(next->GetPlayerId()))
        {
            Poco::SharedPtr<CBJCards> hand = next->GetCards(0);
            if (hand && hand->IsBlackJack())
                Stand(0, false);
            else if (ShowActionPanelForCurrentPlayer(0, false) && HasView())
                m_pViewController->NextPlayer(next);
        }
        else if (next)
        {
            if (HasView())
                m_pViewController->NextPlayer(next);
            if (IsVirtual(next->GetPlayerId()))
                VirtualPlayerDoCardAction(0, 2);
        }
        else
        {
            if (HasView())
                m_pViewController->NextPlayer(PlayerPtr());
            NextStage(transaction::EBJGameStage_DealersTurn);
        }
    }
    if (m_bOwnPlayerBet && m_pGameInfo->GetPlayerCount() == 1 && !m_bOwnPlayerLeaving)
        CreateVirtualPlayer();
}

// ---------------------------------------------------------------------------------------------
// Replies

void CBJBlackJackController::OnAppDidEnterBackground()
{
    QV_LOG_DEBUG("CBJBlackJackController PauseFiringTransactionEvent");
    m_pTranMgr->PauseFiringTransactionEvent();
}

void CBJBlackJackController::OnAppWillEnterForeground()
{
    QV_LOG_DEBUG("CBJBlackJackController ResumeFiringTransactionEvent");
    m_pTranMgr->ResumeFiringTransactionEvent();
    if (!m_bGameStateCleared && !m_pTranMgr->IsListeningGameTransaction())
    {
        QV_LOG_DEBUG("CBJBlackJackController leave room because the game transaction listener is stopped in "
                     "background");
        ClearGameState(true);
    }
}

void CBJBlackJackController::OnServerCompleted(int code, int operation,
                                               Poco::AutoPtr<CQVServerCommunicator> communicator,
                                               Poco::AutoPtr<CQVServerData> data)
{
    if (!data.isNull() && data->GetSrvTs() > 0)
    {
        Poco::AutoPtr<QVTemplate::manager::CCoreExt> core = m_pCore.cast<QVTemplate::manager::CCoreExt>();
        if (!core.isNull())
            core->UpdateServerTime(Poco::Timestamp::fromEpochTime(data->GetSrvTs()));
    }
    switch (operation)
    {
    case eOP_GET_TABLE:
        OnGetTableReply(code, communicator, data);
        return;
    case eOP_JOIN:
        OnJoinReply(code, communicator, data);
        return;
    case eOP_LEAVE:
        OnLeaveReply(code, data);
        return;
    default:
        break;
    }
    if (data.isNull())
    {
        QV_LOG_DEBUG("CBJBlackJackController OnServerCompleted no envelope for eOP: %d code: %d", operation, code);
        return;
    }
    if (operation == eOP_STATISTICS)
    {
        // The statistics only feed the profile; a failed upload is not worth the table.
        if (code < 0 || !data->GetSuc())
            QV_LOG_DEBUG("CBJBlackJackController OnServerCompleted statistics not saved, error code: %d",
                         data->GetErrorCode());
        return;
    }
    if (code < 0)
    {
        if (operation == eOP_SET_BET && data->GetRetryCount() <= 0)
            GiveBackFailedBet(data);
        OnServerError(operation, data);
        return;
    }
    ApplyOwnMoveReply(operation, data);
    if (!data->GetSuc())
        OnServerError(operation, data);
}

void CBJBlackJackController::GiveBackFailedBet(const Poco::AutoPtr<CQVServerData>& data)
{
    Poco::SharedPtr<server::CBJGameActionServerData> action;
    if (!data->GetAction().isNull())
        action = data->GetAction().cast<server::CBJGameActionServerData>();
    if (action.isNull())
        return;
    Poco::Int64 amount = 0;
    if (!Poco::NumberParser::tryParse64(action->GetInputParam1(), amount))
        amount = 0;
    PlayerPtr player = IsVirtual(action->GetPid())  ? m_pGameInfo->GetVirtualPlayer()
                       : IsOwn(action->GetPid()) ? m_pGameInfo->GetCurrentPlayer()
                                                 : PlayerPtr();
    if (player && HasView())
        m_pViewController->Bet(player, amount);
    if (!m_bOwnPlayerBet)
        m_pIdlePlayerActionController->StartLeaveGameAction(static_cast<float>(kNoBetLeaveSeconds));
}

void CBJBlackJackController::OnServerError(int operation, Poco::AutoPtr<CQVServerData> data)
{
    Poco::SharedPtr<server::CBJGameActionServerData> action;
    if (!data->GetAction().isNull())
        action = data->GetAction().cast<server::CBJGameActionServerData>();
    if (m_bGameStateCleared)
    {
        // The table was given up: nothing of it is sent again.
        QV_LOG_DEBUG("CBJBlackJackController OnServerCompleted error after the table was cleared, eOP: %d",
                     operation);
        return;
    }
    const int error = data->GetErrorCode();
    switch (error)
    {
    case kErrOutOfSync:
    {
        if (action.isNull())
        {
            QV_LOG_DEBUG("CBJBlackJackController OnServerCompleted out sync is detected for non in-game action "
                         "eOP: %d",
                         error);
            return;
        }
        QV_LOG_DEBUG("CBJBlackJackController OnServerCompleted out sync is detected for in-game action eOP: %d pid "
                     "%lld error code: %d",
                     operation, action->GetPid(), error);
        if (action->GetPid() <= 0)
            return;
        Poco::SharedPtr<transaction::CBJConflictItem> item(new transaction::CBJConflictItem());
        item->SetOp(operation);
        item->SetHandler(this);
        item->SetServerDataAction(new server::CBJGameActionServerData(*action));
        item->SetPid(action->GetPid());
        item->SetFromGameTransId(action->GetSnForCheck() + 1);
        item->SetTargetGameTransId(action->GetCurrentSn());
        m_pConflictResolver->AddConflictItem(item);
        m_pConflictResolver->Resolve();
        return;
    }
    case kErrIgnorable:
    case kErrIgnorableToo:
        QV_LOG_DEBUG("CBJBlackJackController OnServerCompleted invalid action that can be ignored for eOP: %d error "
                     "code: %d",
                     operation, error);
        return;
    case kErrGameLogic:
        QV_LOG_DEBUG("CBJBlackJackController OnServerCompleted invalid game logic action that can be ignored for "
                     "eOP: %d",
                     error);
        return;
    case kErrGameIdMismatch:
        QV_LOG_DEBUG("CBJBlackJackController OnServerCompleted game ID not match for eOP: %d", operation);
        return;
    case kErrNotIdleYet:
    {
        QV_LOG_DEBUG("CBJBlackJackController OnServerCompleted Player is not idle for eOP: %d error code: %d",
                     operation, error);
        const long long pid = action.isNull() ? 0 : action->GetPid();
        int& resends = m_mapNotIdleResends[pid];
        if (resends >= kMaxNotIdleResends)
        {
            QV_LOG_DEBUG("CBJBlackJackController OnServerCompleted Stopped asking whether %lld is idle, eOP: %d", pid,
                         operation);
            return;
        }
        ++resends;
        data->SetRetrySec(kNotIdleRetrySec);
        data->SetRetryCount(1);
        m_pBlackJackManager->RetrySendingServerData(NewTaskId(), this, data, operation);
        return;
    }
    default:
        break;
    }
    // A retry time without retries left would be dropped by the manager and hang the hand: the
    // retries are over either way.
    if (data->GetRetryCount() <= 0)
    {
        QV_LOG_DEBUG("CBJBlackJackController OnServerCompleted Stopped retry eOP: %d", operation);
        ClearGameState(true);
        return;
    }
    QV_LOG_DEBUG("CBJBlackJackController OnServerCompleted error for eOP: %d error msg: %s", operation,
                 data->GetErrMsg().c_str());
    m_pBlackJackManager->RetrySendingServerData(NewTaskId(), this, data, operation);
}

Poco::SharedPtr<QVTemplate::storage::CInGameIdentity> CBJBlackJackController::TableIdentity(const PlayerPtr& player) const
{
    Poco::SharedPtr<QVTemplate::storage::CInGamePlayer> who;
    if (player)
        who = player;
    return new QVTemplate::storage::CInGameIdentity(static_cast<int>(m_pGameInfo->GetGamebleId()),
                                                    static_cast<int>(m_pGameInfo->GetRoomId()),
                                                    m_pGameInfo->GetTableId(), m_pGameInfo->GetGameId(), who);
}

void CBJBlackJackController::FinishHandAfterMove(const PlayerPtr& player, bool isVirtual, int hand,
                                                 bool finished)
{
    if (!finished)
    {
        if (isVirtual)
            VirtualPlayerDoCardAction(hand, 2);
        else
            ShowActionPanelForCurrentPlayer(hand, false);
        return;
    }
    Stand(hand, isVirtual);
    Poco::SharedPtr<CBJCards> now = player->GetCards(hand);
    if (now && now->IsBust() && HasView())
        m_pViewController->ShowPlayerResult(player, 0, hand, false);
}

void CBJBlackJackController::ApplyOwnMoveReply(int operation, const Poco::AutoPtr<CQVServerData>& data)
{
    if (operation == eOP_CLAIM_REWARD)
    {
        Poco::SharedPtr<QVTemplate::storage::CActionGameClaimReward> claim;
        if (!data->GetAction().isNull())
            claim = data->GetAction().cast<QVTemplate::storage::CActionGameClaimReward>();
        if (claim.isNull())
            return;
        if (claim->GetGameId() != m_pGameInfo->GetGameId())
        {
            QV_LOG_DEBUG("Ignore unmatched game id response");
            return;
        }
        m_pGameInfo->SetPlayerSN(claim->GetPid(), claim->GetGameTransId());
        return;
    }
    Poco::SharedPtr<server::CBJGameActionServerData> action;
    if (!data->GetAction().isNull())
        action = data->GetAction().cast<server::CBJGameActionServerData>();
    if (action.isNull())
        return;
    if (action->GetGameId() != m_pGameInfo->GetGameId())
    {
        QV_LOG_DEBUG("Ignore unmatched game id response");
        return;
    }
    const long long pid = action->GetPid();
    m_pGameInfo->SetPlayerSN(pid, action->GetTransId());
    const bool isVirtual = IsVirtual(pid);
    PlayerPtr player = isVirtual    ? m_pGameInfo->GetVirtualPlayer()
                       : IsOwn(pid) ? m_pGameInfo->GetCurrentPlayer()
                                    : PlayerPtr();
    const int hand = action->GetHand();
    const server::CBJGameActionServerData::CardList lists = action->GetCardList();
    switch (operation)
    {
    case eOP_SET_BET:
    {
        Poco::Int64 parsed = 0;
        const long long amount =
            Poco::NumberParser::tryParse64(action->GetInputParam1(), parsed) ? parsed : 0;
        PlayerPtr bettor = player ? player : m_pGameInfo->GetPlayer(pid);
        if (bettor)
            bettor->SetBet(amount);
        if (!m_bOwnPlayerBet && m_pGameInfo->GetPlayerCount() == 1)
            CreateVirtualPlayer();
        // A seated virtual player bets with the user every hand, not only the hand it joined.
        if (IsOwn(pid) && !m_bVirtualPlayerLeaving && m_llVirtualBetGameId != m_pGameInfo->GetGameId())
        {
            PlayerPtr seated = m_pGameInfo->GetVirtualPlayer();
            if (seated && !seated->GetIsLeft())
                VirtualPlayerSetBet();
        }
        if (!m_bGameStartScheduled)
        {
            if (m_pGameInfo->GetGameStage() != transaction::EBJGameStage_Betting)
            {
                m_bGameStartScheduled = true;
            }
            else
            {
                const long long micro = m_pGameInfo->GetGameStartTime().timestamp().epochMicroseconds() -
                                        Poco::Timestamp::fromEpochTime(data->GetSrvTs()).epochMicroseconds();
                ScheduleGameStart(static_cast<int>(micro / 1000000));
            }
        }
        if (IsOwn(pid))
            m_bOwnPlayerBet = true;
        break;
    }
    case eOP_HIT:
    case eOP_DOUBLE:
    {
        if (!player || hand < 0 || hand >= static_cast<int>(lists.size()) || lists[hand].isNull())
            break;
        const Poco::SharedPtr<CBJCards>& after = lists[hand];
        Poco::SharedPtr<CBJCards> before = player->GetCards(hand);
        Poco::SharedPtr<storage::CBJCard> card = before ? after->FindExtra(*before) : after->GetLastCard();
        if (operation == eOP_DOUBLE)
        {
            player->DeductChip(player->GetBet());
            player->AddToTotalBet(player->GetBet());
            player->DoubleBet(hand);
        }
        if (card)
        {
            player->AddCard(card, hand);
            if (HasView())
            {
                if (operation == eOP_DOUBLE)
                    m_pViewController->Double(player, card, hand);
                else
                    m_pViewController->Hit(player, card, hand);
            }
        }
        FinishHandAfterMove(player, isVirtual, hand, operation == eOP_DOUBLE || HandFinished(after));
        break;
    }
    case eOP_SPLIT:
    {
        if (!player || hand < 0 || hand >= static_cast<int>(lists.size()) || lists.size() < 2)
            break;
        const int newIndex = static_cast<int>(lists.size()) - 1;
        player->SplitCard(hand);
        Poco::SharedPtr<CBJCards> first = player->GetCards(hand);
        Poco::SharedPtr<CBJCards> second = player->GetCards(newIndex);
        Poco::SharedPtr<storage::CBJCard> firstExtra =
            first && lists[hand] ? lists[hand]->FindExtra(*first) : Poco::SharedPtr<storage::CBJCard>();
        Poco::SharedPtr<storage::CBJCard> secondExtra = second && lists[newIndex]
                                                            ? lists[newIndex]->FindExtra(*second)
                                                            : Poco::SharedPtr<storage::CBJCard>();
        if (firstExtra && secondExtra)
        {
            player->DeductChip(player->GetBet());
            player->AddToTotalBet(player->GetBet());
            player->AddCard(firstExtra, hand);
            player->AddCard(secondExtra, newIndex);
            if (HasView())
                m_pViewController->Split(player, firstExtra, secondExtra, newIndex, hand);
        }
        if (HandFinished(lists[hand]))
            Stand(hand, isVirtual);
        else if (isVirtual)
            VirtualPlayerDoCardAction(hand, 2);
        else
            ShowActionPanelForCurrentPlayer(hand, false);
        break;
    }
    case eOP_INSURANCE:
    {
        if (!player)
            break;
        const long long half = player->GetBet() / 2;
        if (action->GetBuyInsurance())
        {
            player->SetIsInsuranceBought(true);
            player->DeductChip(half);
            player->AddToTotalBet(half);
            if (HasView())
                m_pViewController->BuyInsurance(player, half);
        }
        else
        {
            player->SetIsInsuranceBought(false);
        }
        CountInsuranceAnswer();
        break;
    }
    case eOP_IDLE:
        if (action->GetInputParam1() == "bj_stand")
            StopIdlePlayerTimer();
        else if (action->GetInputParam1() == "bj_insure")
            StopIdleTableInsuracnePlayerTimer(pid);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// Rewards

bool CBJBlackJackController::CalculateReward(long long& chips, int& exp, bool& win, bool& push, bool& natural,
                                             const Poco::SharedPtr<CBJCards>& dealerHand,
                                             const Poco::SharedPtr<CBJCards>& playerHand, const long long& bet)
{
    chips = 0;
    exp = 1;
    win = push = natural = false;
    if (dealerHand.isNull() || playerHand.isNull() || playerHand->IsBust())
        return false;
    const bool playerNatural = playerHand->IsNaturalBlackJack();
    bool naturalWin = false;
    if (dealerHand->IsBust())
    {
        naturalWin = playerNatural;
    }
    else
    {
        const int dealerTotal = dealerHand->GetSecondCombinationValue();
        const int playerTotal = playerHand->GetSecondCombinationValue();
        if (dealerTotal > playerTotal)
            return false;
        if (dealerTotal == playerTotal)
        {
            if (!playerNatural || dealerHand->IsDealerNaturalBlackJack())
            {
                exp = 2;
                chips = bet;
                push = true;
                return false;
            }
            naturalWin = true;
        }
        else
        {
            naturalWin = playerNatural;
        }
    }
    win = true;
    if (naturalWin)
    {
        exp = 5;
        chips = static_cast<long long>(static_cast<double>(bet) * 2.5);
        natural = true;
    }
    else
    {
        exp = 3;
        chips = 2 * bet;
    }
    return true;
}

namespace {

struct HandOutcome
{
    long long chips = 0;
    int exp = 0;
    bool win = false, push = false, natural = false;
};

HandOutcome Settle(const Poco::SharedPtr<CBJCards>& dealerHand, const Poco::SharedPtr<CBJCards>& hand)
{
    HandOutcome o;
    CBJBlackJackController::CalculateReward(o.chips, o.exp, o.win, o.push, o.natural, dealerHand, hand,
                                            hand->GetBet());
    return o;
}

// Each hand the player holds, settled against the dealer's hand, in hand order.
template <class F>
void ForEachSettledHand(const CBJBlackJackController::PlayerPtr& player, const Poco::SharedPtr<CBJCards>& dealerHand,
                        F&& f)
{
    const int hands = player ? player->GetNumOfHands() : 0;
    for (int i = 0; i < hands; ++i)
        if (Poco::SharedPtr<CBJCards> hand = player->GetCards(i))
            f(i, hand, Settle(dealerHand, hand));
}

} // namespace

std::vector<int> CBJBlackJackController::CalculateWinPattern(const PlayerPtr& player,
                                                             const Poco::SharedPtr<storage::CBJDealer>& dealer)
{
    std::vector<int> patterns;
    Poco::SharedPtr<CBJCards> dealerHand = dealer ? dealer->GetCards(0) : Poco::SharedPtr<CBJCards>();
    int won = 0, won21 = 0, wonDoubled = 0;
    bool naturalWin = false, insuredWin = false, sixCardWin = false, sixCardBust = false;
    const int hands = player ? player->GetNumOfHands() : 0;
    ForEachSettledHand(player, dealerHand, [&](int, const Poco::SharedPtr<CBJCards>& hand, const HandOutcome& o) {
        const bool win = o.win, natural = o.natural;
        naturalWin = naturalWin || natural;
        if (win)
        {
            ++won;
            won21 += hand->IsBlackJack() ? 1 : 0;
            wonDoubled += hand->GetIsDoubled() ? 1 : 0;
            insuredWin = insuredWin || player->GetIsInsuranceBought();
        }
        if (hand->GetSizeOfDeck() == kMaxCardsInHand)
        {
            if (win)
                sixCardWin = true;
            else if (hand->IsBust())
                sixCardBust = true;
        }
    });
    if (won21 > 1)
        patterns.push_back(2007);
    if (sixCardWin)
        patterns.push_back(2005);
    if (sixCardBust)
        patterns.push_back(2006);
    if (wonDoubled > 1)
        patterns.push_back(2008);
    if (won > 0 && hands == 3)
        patterns.push_back(2002);
    if (won > 1)
        patterns.push_back(2004);
    if (naturalWin)
        patterns.push_back(2001);
    if (insuredWin)
        patterns.push_back(2003);
    if (patterns.empty())
        patterns.push_back(-1);
    return patterns;
}

CBJBlackJackController::HandsResult CBJBlackJackController::SettleHands(const PlayerPtr& player,
                                                                        const Poco::SharedPtr<CBJCards>& dealerHand,
                                                                        const HandSettled& settled)
{
    HandsResult r;
    ForEachSettledHand(player, dealerHand, [&](int i, const Poco::SharedPtr<CBJCards>& hand, const HandOutcome& o) {
        if (settled)
            settled(i, hand, o.chips, o.win);
        r.chips += o.chips;
        r.exp += o.exp;
        if (o.win)
            ++r.wins;
        else if (o.push)
            ++r.pushes;
        else
            ++r.losses;
        r.naturals += o.natural ? 1 : 0;
        if (o.chips > r.biggest)
            r.biggest = o.chips;
    });
    return r;
}

void CBJBlackJackController::CalcAndClaimReward(const PlayerPtr& who, bool claim)
{
    PlayerPtr player = who;
    if (!player)
        return;
    Poco::SharedPtr<storage::CBJDealer> dealer = m_pGameInfo->GetDealer();
    Poco::SharedPtr<CBJCards> dealerHand = dealer ? dealer->GetCards(0) : Poco::SharedPtr<CBJCards>();
    const int hands = player->GetNumOfHands();
    const HandsResult r = SettleHands(
        player, dealerHand, [&](int i, const Poco::SharedPtr<CBJCards>& hand, long long chips, bool win) {
            if (chips != 0)
                player->AddChip(chips);
            if (!hand->IsBust())
            {
                if (HasView())
                    m_pViewController->ShowPlayerResult(player, chips, i, win);
                QV_LOG_DEBUG("Player id: %lld, Hand: %d, Reward Chip%lld", player->GetPlayerId(), i, chips);
            }
        });
    long long total = r.chips;
    const long long biggest = r.biggest;
    const int totalExp = r.exp, wins = r.wins, pushes = r.pushes, losses = r.losses, naturals = r.naturals;
    total += player->GetWinInsuranceChip();
    player->SetLastChipDelta(total);
    player->SetLastExpDelta(totalExp);
    const long long pid = player->GetPlayerId();
    if (claim)
        ClaimReward(wins > 0, total, totalExp, pid, m_pGameInfo->GetPlayerSN(pid));
    if (IsOwn(pid))
    {
        UpdateStat(hands, naturals, wins, losses, pushes, total, biggest, CalculateWinPattern(player, dealer));
        m_pGameInfo->SetCurrentPlayerLastWonAmount(total - player->GetTotalBetAmount());
    }
}

void CBJBlackJackController::ClaimReward(bool won, const long long& chips, int exp, const long long& playerId,
                                         const long long& sn)
{
    // Viewers idle too long are reported with the own player's claim.
    std::vector<long long> idlePlayers;
    if (IsOwn(playerId))
        idlePlayers = GetIdlePlayerLeaveGameList();
    m_pBlackJackManager->ClaimReward(NewTaskId(), this, m_pGameInfo, won, chips, exp, playerId, sn, idlePlayers);
}

// ---------------------------------------------------------------------------------------------
// The virtual player and idle players

// ---------------------------------------------------------------------------------------------
// Gifts at the table

void CBJBlackJackController::UpdateGiftConsumerPlayers()
{
    m_pGiftConsumer->SetPlayerInGameIdentity(TableIdentity(m_pGameInfo->GetCurrentPlayer()));
    PlayerPtr seated = m_pGameInfo->GetVirtualPlayer();
    if (seated)
        m_pGiftConsumer->SetVirtualPlayerIdentity(TableIdentity(seated));
}

void CBJBlackJackController::UseGift(Poco::AutoPtr<QVTemplate::storage::CWSGameActionUseGift> useGift,
                                     long long playerId,
                                     Poco::SharedPtr<QVTemplate::storage::CInGameIdentity> identity)
{
    if (!identity.isNull())
        m_pGiftConsumer->Init(identity, true);
    if (!useGift.isNull())
        m_pGiftConsumer->UseGift(useGift, playerId);
}

void CBJBlackJackController::OnPreGiftUse()
{
    if (HasView())
        m_pViewController->EnablePanelMask(true);
}

void CBJBlackJackController::OnPostGiftUse()
{
    if (HasView())
        m_pViewController->EnablePanelMask(false);
}

void CBJBlackJackController::OnGiftUse(const Poco::SharedPtr<QVTemplate::storage::CConsumedGift>& gift)
{
    if (gift.isNull() || !HasView())
        return;
    m_pViewController->UseGift(m_pGameInfo->GetPlayer(gift->GetPid()), gift->GetItemId(), gift->GetDuration(),
                               gift->GetAnimationMode());
}

void CBJBlackJackController::OnGiftConsumed(const Poco::SharedPtr<QVTemplate::storage::CConsumedGift>& gift)
{
    if (gift.isNull() || !HasView())
        return;
    m_pViewController->RemoveGift(m_pGameInfo->GetPlayer(gift->GetPid()));
}

bool CBJBlackJackController::ShowGiftForTablePopup()
{
    const long long lastWon = m_pGameInfo->GetCurrentPlayerLastWonAmount();
    QV_LOG_DEBUG("CBJBlackJackController::ShowGiftForTablePopup: Last Won = %lld", lastWon);
    Poco::AutoPtr<storage::CBJRoom> room = m_pGameInfo->GetRoom();
    const long long minBet = room.isNull() ? 0 : room->GetMinBet();
    if (lastWon <= 0 || minBet == 0)
        return false;
    Poco::SharedPtr<QVTemplate::manager::CGiftManager> gifts =
        m_pCore.isNull() ? Poco::SharedPtr<QVTemplate::manager::CGiftManager>() : m_pCore->GetGiftManager();
    Poco::SharedPtr<QVTemplate::storage::CItem> gift =
        gifts.isNull() ? Poco::SharedPtr<QVTemplate::storage::CItem>()
                       : gifts->GetSuggestGift(static_cast<float>(lastWon) / static_cast<float>(minBet));
    if (gift.isNull())
        return false;
    QVTemplate::controller::CGiftForTablePopupControllerAbstract::PlayerList players(
        new std::vector<Poco::SharedPtr<QVTemplate::storage::CPlayer>>());
    for (const auto& entry : m_pGameInfo->GetPlayerList())
    {
        if (!entry.second)
            continue;
        Poco::SharedPtr<QVTemplate::storage::CPlayer> player(new QVTemplate::storage::CPlayer());
        player->SetPid(entry.first);
        player->SetName(entry.second->GetName());
        players->push_back(player);
    }
    m_pGiftForTablePopupController = new QVTemplate::controller::CGiftForTablePopupControllerAbstract(
        gift, players, TableIdentity(m_pGameInfo->GetCurrentPlayer()));
    QVTemplate::controller::CPopupQueueController::GetInstance()->AddPopup(
        m_pGiftForTablePopupController, new QVTemplate::storage::CBaseInfo(), true);
    return true;
}

void CBJBlackJackController::ShowLevelUp(int level)
{
    int chips = 0, gold = 0, tickets = 0;
    Poco::SharedPtr<QVTemplate::manager::CGameInfoManager> levels =
        m_pCore.isNull() ? Poco::SharedPtr<QVTemplate::manager::CGameInfoManager>() : m_pCore->GetGameInfoManager();
    Poco::SharedPtr<QVTemplate::storage::CLevel> reward = levels.isNull() ? nullptr : levels->GetLevelByLvl(level);
    if (reward)
    {
        chips = reward->GetRewardChip();
        gold = reward->GetRewardGold();
        tickets = reward->GetRewardTicket();
    }
    QVTemplate::controller::CPopupQueueController::GetInstance()->PopNow(
        new CBJLevelUpPopupController(level, chips, gold, tickets), new QVTemplate::storage::CBaseInfo());
}

void CBJBlackJackController::ShowVirtualPlayerLeft(const PlayerPtr& player)
{
    // Its leave reply and its leave on the stream both finish the leave; the view hears it once.
    if (!player || player->GetPlayerId() == m_llVirtualLeaveShownPid)
        return;
    m_llVirtualLeaveShownPid = player->GetPlayerId();
    if (HasView())
        m_pViewController->LeaveGame(player);
}

void CBJBlackJackController::CreateVirtualPlayer()
{
    const int mode = static_cast<int>(m_pGameInfo->GetTableMode());
    if (mode == 1 || mode == 2 || m_bVirtualPlayerJoining)
        return;
    PlayerPtr seated = m_pGameInfo->GetVirtualPlayer();
    if (seated && !seated->GetIsLeft())
        return;
    // Seated by the join reply but not yet in a game status: still ours.
    if (!seated && m_pGameInfo->GetVirtualPlayerId() > 0)
        return;
    QV_LOG_DEBUG("CBJBlackJackController CreateVirtualPlayer");
    m_bVirtualPlayerJoining = true;
    m_llVirtualJoinTaskId = NewTaskId();
    m_pBlackJackManager->JoinGame(m_llVirtualJoinTaskId, this, static_cast<int>(m_pGameInfo->GetRoomId()),
                                  m_pGameInfo->GetTableId(), true);
}

void CBJBlackJackController::DeleteVirtualPlayer(bool immediately)
{
    PlayerPtr seated = m_pGameInfo->GetVirtualPlayer();
    if (!seated || seated->GetIsLeft() || m_bVirtualPlayerLeaving)
        return;
    QV_LOG_DEBUG("CBJBlackJackController DeleteVirtualPlayer");
    LeaveGame(immediately, true);
}

void CBJBlackJackController::VirtualPlayerSetBet()
{
    PlayerPtr seated = m_pGameInfo->GetVirtualPlayer();
    if (!seated)
        return;
    Poco::AutoPtr<storage::CBJRoom> room = m_pGameInfo->GetRoom();
    m_pVirtualPlayerDecision = m_pVirtualPlayer->ThinkAction(Poco::SharedPtr<CBJCards>(), room,
                                                             storage::EBJGamePlayState_Betting, 0,
                                                             seated->GetChipStock(), 0, 0);
    const long long minBet = room.isNull() ? 0 : room->GetMinBet();
    const bool minimum =
        !m_pVirtualPlayerDecision.isNull() &&
        m_pVirtualPlayerDecision->GetDecision() == storage::EBJDecisionType_BetMinimum;
    const long long bet = minimum ? minBet : 5 * minBet;
    seated->SetBet(bet);
    m_llVirtualBetGameId = m_pGameInfo->GetGameId();
    SetBet(bet, true);
}

void CBJBlackJackController::VirtualPlayerBuyInsurence()
{
    PlayerPtr seated = m_pGameInfo->GetVirtualPlayer();
    if (!seated)
        return;
    m_pVirtualPlayerDecision =
        m_pVirtualPlayer->ThinkAction(seated->GetCards(0), m_pGameInfo->GetRoom(), storage::EBJGamePlayState_Insurance,
                                      seated->GetNumOfHands(), seated->GetChipStock(), seated->GetBet(), 0);
    const bool buy = !m_pVirtualPlayerDecision.isNull() &&
                     m_pVirtualPlayerDecision->GetDecision() == storage::EBJDecisionType_BuyInsurance;
    Insurance(buy, true);
}

void CBJBlackJackController::VirtualPlayerDoCardAction(int hand, int /*state*/)
{
    PlayerPtr seated = m_pGameInfo->GetVirtualPlayer();
    if (!seated)
        return;
    Poco::SharedPtr<CBJCards> cards = seated->GetCards(hand);
    if (HandFinished(cards))
    {
        Stand(hand, true);
        return;
    }
    const int hands = seated->GetNumOfHands();
    const storage::EBJGamePlayState state =
        hands > 2 ? storage::EBJGamePlayState_PlayingNoSplit : storage::EBJGamePlayState_Playing;
    m_pVirtualPlayerDecision = m_pVirtualPlayer->ThinkAction(cards, m_pGameInfo->GetRoom(), state, hands,
                                                             seated->GetChipStock(), cards->GetBet(), hand);
    m_pVirtualPlayerActionController->TakeAction(m_pVirtualPlayerDecision, hand);
}

void CBJBlackJackController::StartIdlePlayerRejectInsuranceTimer()
{
    std::vector<long long> others;
    for (const auto& entry : m_pGameInfo->GetPlayerList())
        if (entry.second && entry.second->IsPlaying() && !IsOwn(entry.first) && !IsVirtual(entry.first))
            others.push_back(entry.first);
    if (!others.empty())
        m_pIdlePlayerActionController->TakeIdleTableInsuranceAction(others, kTableInsuranceSeconds);
}

void CBJBlackJackController::UpdateStartGameWaitingList()
{
    const Poco::Timestamp now = ServerNow();
    for (const auto& entry : m_pGameInfo->GetPlayerList())
    {
        PlayerPtr player = entry.second;
        if (player && player->GetIsViewing() && !IsOwn(entry.first) && !IsVirtual(entry.first))
            player->SetIdleLeaveTimestamp(now);
    }
}

std::vector<long long> CBJBlackJackController::GetIdlePlayerLeaveGameList() const
{
    std::vector<long long> idle;
    const Poco::Timestamp now = ServerNow();
    const Poco::Timestamp unset = Poco::Timestamp::fromEpochTime(0);
    for (const auto& entry : m_pGameInfo->GetPlayerList())
    {
        if (!entry.second)
            continue;
        const Poco::Timestamp mark = entry.second->GetIdleLeaveTimestamp();
        if (mark != unset && now - mark > kIdleLeaveMicroseconds)
            idle.push_back(entry.first);
    }
    return idle;
}

void CBJBlackJackController::UpdateStat(int hands, int naturals, int wins, int losses, int pushes,
                                        const long long& chips, const long long& biggest,
                                        const std::vector<int>& patterns)
{
    m_pBlackJackManager->UpdateUserStatistics(NewTaskId(), this, hands, naturals, wins, losses, pushes, chips,
                                              biggest, patterns);
}

void CBJBlackJackController::PostToFacebook(const std::string& title, const std::string& subtitle,
                                            const std::string& description, const std::string& picture)
{
    QVTemplate::manager::CFbManager* facebook = m_pCore.isNull() ? nullptr : m_pCore->GetFbManager();
    if (facebook)
        facebook->AutoFeed(title, subtitle, description, picture, Config::s_strAppDownloadLink, true);
}

namespace {

std::string FormatText(const std::string& format, const std::string& value)
{
    // The texts carry one %s; anything else in them is printed as it stands.
    const std::string::size_type at = format.find("%s");
    if (at == std::string::npos)
        return format;
    return format.substr(0, at) + value + format.substr(at + 2);
}

} // namespace

void CBJBlackJackController::PlayerClaimReward(const long long& tranId, const long long& playerId, int level,
                                               const long long& chipDelta, int /*expDelta*/)
{
    m_pGameInfo->SetPlayerSN(playerId, tranId);
    const bool own = IsOwn(playerId);
    // The queue holds the user's hand: the virtual player's claim leaves it for the user's own.
    if (own && HasView())
        m_pViewController->RemoveRetryClaimRewardRecord(m_pGameInfo->GetGamebleId(), m_pGameInfo->GetRoomId(),
                                                        m_pGameInfo->GetTableId(), m_pGameInfo->GetGameId());
    if (own && chipDelta > 99999)
    {
        QVTemplate::storage::CUserPtr user = SignedInUser(m_pCore);
        PostToFacebook(FormatText(Config::s_strMsgFBWinBigMoneyTitle, user ? user->GetName() : std::string()),
                       FormatText(Config::s_strMsgFBWinBigMoneySubTitle, std::to_string(chipDelta)),
                       Config::s_strMsgFBWinBigMoneyDesc, Config::s_strMsgFBWinBigMoneyImg);
    }
    PlayerPtr player = m_pGameInfo->GetPlayer(playerId);
    if (own && player && player->GetLevel() < level)
    {
        // A level not known yet (0) is learnt, not gained: no popup, as the recovery counts it.
        const bool levelUp = player->GetLevel() > 0;
        player->SetLevel(level);
        QVTemplate::storage::CUserPtr user =
            m_pCore.isNull() || m_pCore->GetAccountManager().isNull() ? QVTemplate::storage::CUserPtr()
                                                                       : m_pCore->GetAccountManager()->GetCurrentUser();
        if (user)
        {
            std::lock_guard<std::mutex> lock(QVTemplate::storage::CGetInfoUserInfo::UserMutex());
            user->SetLvl(level);
        }
        if (levelUp)
            ShowLevelUp(level);
    }
    if (m_bCallLeaveRoomByIdle60sec || m_iIdleStandCnt < 1)
        ClearGameState(true);
    if (own && m_bOwnPlayerLeaving)
    {
        DeleteVirtualPlayer(true);
        LeaveRoom(false);
    }
    else if (IsVirtual(playerId) && m_bVirtualPlayerLeaving)
    {
        m_pGameInfo->SetPlayerAsLeft(playerId);
        m_pGameInfo->SetVirtualPlayerId(-1);
    }
}

} // namespace controller
} // namespace blackjack
