/*
 * Builds the server request for each table operation and queues it as a task. Most operations go
 * through SendAction, which wraps the action in an envelope, and SendServerData, which adds a
 * communicator and hands the task to the group's task manager. RetrySendingServerData puts a used
 * envelope back on that path while it has retries left. Auto-stand and reward claims have task
 * classes of their own and enter through AddTask. The manager holds no state of the table; the one
 * thing its methods share is the manager group.
 */
#include "blackjack/manager/CBJBlackJackManager.h"

#include "blackjack/manager/EBJGameOperation.h"

#include "blackjack/server/CBJGameActionServerData.h"
#include "blackjack/task/CBJAutoStandTask.h"
#include "blackjack/task/CBJServerTask.h"
#include "blackjack/storage/CBJGameActionUpdateUserStats.h"
#include "QVTemplate/storage/action/game/CActionGameJoin.h"
#include "QVTemplate/storage/action/game/CActionGameGetTable.h"
#include "blackjack/transaction/model/CBJGameStatus.h"
#include "QVTemplate/manager/CAccountManager.h"
#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/storage/action/game/CActionGameLeave.h"
#include "QVTemplate/storage/action/game/CActionGameStartGame.h"
#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/server/CQVServerCommunicator.h"
#include "QVTemplate/storage/store/CCoreManagerGroup.h"
#include "QVTemplate/task/CTaskManager.h"

#include <Poco/Exception.h>

namespace blackjack {
namespace manager {

using QVTemplate::server::CQVServerCommunicator;
using QVTemplate::server::CQVServerData;
using server::CBJGameActionServerData;

namespace {

// Given to bets, moves, insurance, idle notices and stage changes. RetrySendingServerData takes
// one off before each resend, so an envelope starting at 5 can be resent five times, with counts
// 4, 3, 2, 1 and 0, and the next attempt stops.
const int kPerformActRetryCount = 5;
// The envelope's own retry count (5) is left as it is.
const int kEnvelopeRetryCount = -1;

// Sent as the first argument of the get-table, join, leave and start requests.
const int kGambleId = 2;


} // namespace

CBJBlackJackManager::CBJBlackJackManager(const Poco::SharedPtr<QVTemplate::storage::CCoreManagerGroup>& group)
    : m_spGroup(group)
{
}

CBJBlackJackManager::~CBJBlackJackManager() {}

// The action arrives as a shared pointer, so the objects callers create with new are owned from
// here on and need no delete.
void CBJBlackJackManager::SendAction(const long long& taskId, Handler* handler,
                                     const Poco::SharedPtr<QVTemplate::server::CQVServerDataAction>& action,
                                     int operation, int retryCount)
{
    Poco::AutoPtr<CQVServerData> data(new CQVServerData());
    data->SetAction(action);
    // The sentinel -1 is never written to the envelope; a count below 1 would make
    // RetrySendingServerData give up at once.
    if (retryCount != kEnvelopeRetryCount)
        data->SetRetryCount(retryCount);
    SendServerData(taskId, handler, data, operation);
}

// First sends and resends both pass through here, and each gets a new communicator and a new task
// around the envelope it is given.
void CBJBlackJackManager::SendServerData(const long long& taskId, Handler* handler,
                                         const Poco::AutoPtr<CQVServerData>& data, int operation)
{
    // Throws instead of dropping the request quietly, so a caller must be ready for the exception
    // when the group or its task manager is absent.
    if (m_spGroup.isNull() || m_spGroup->GetTaskManager().isNull())
        throw Poco::NullPointerException("CBJBlackJackManager has no task manager");
    Poco::AutoPtr<CQVServerCommunicator> communicator(new CQVServerCommunicator());
    communicator->SetServerData(data);
    communicator->SetOperation(operation);
    // The communicator and the task carry the same id, which ties the request to the task that
    // runs it.
    communicator->SetId(taskId);
    QVTemplate::task::CAbstractTaskPtr task(new task::CBJServerTask(taskId, m_spGroup, handler, communicator));
    m_spGroup->GetTaskManager()->AddTask(task);
}

// Spends one retry and sends the same envelope again under the operation given. When no retry is
// left it logs and returns, and no task is queued, so no further completion comes from this call.
void CBJBlackJackManager::RetrySendingServerData(const long long& taskId, Handler* handler,
                                                 const Poco::AutoPtr<CQVServerData>& envelope, int operation)
{
    // A second pointer to the same envelope, not a copy of it: the lowered count below is seen by
    // whoever else holds the envelope.
    Poco::AutoPtr<CQVServerData> data = envelope;
    if (data.isNull() || data->GetRetryCount() < 1)
    {
        QV_LOG_DEBUG("CBJBlackJackManager RetrySendingServerData Stopped eOP: %d", operation);
        return;
    }
    // Lowered before sending, so the resent envelope already carries what remains: 5 becomes 4,
    // and 1 becomes 0, which is the last send.
    data->SetRetryCount(data->GetRetryCount() - 1);
    QV_LOG_DEBUG("CBJBlackJackManager RetrySendingServerData eOP: %d with retry count: %d", operation,
                 data->GetRetryCount());
    SendServerData(taskId, handler, data, operation);
}

void CBJBlackJackManager::AddTask(QVTemplate::task::CAbstractTask* task)
{
    // Ownership is taken before the check, so the task is freed if the exception is thrown.
    QVTemplate::task::CAbstractTaskPtr owned(task);
    if (m_spGroup.isNull() || m_spGroup->GetTaskManager().isNull())
        throw Poco::NullPointerException("CBJBlackJackManager has no task manager");
    m_spGroup->GetTaskManager()->AddTask(owned);
}

// Like the other requests that enter, leave or start a game, this one keeps the envelope's own
// retry count.
void CBJBlackJackManager::GetTable(const long long& taskId, Handler* handler, int roomId, int tableMode,
                                   const long long& tableId)
{
    SendAction(taskId, handler, new QVTemplate::storage::CActionGameGetTable(kGambleId, roomId, tableMode, tableId),
               eOP_GET_TABLE, kEnvelopeRetryCount);
}

// The ids are read from the state right here, so it must not be null.
void CBJBlackJackManager::GetGameStatus(const long long& taskId, Handler* handler, const GameInfoPtr& state, bool direct)
{
    // The table's own status record, so the reply is read into what the table controller reads.
    SendAction(taskId, handler,
               new transaction::CBJGameStatus(state->GetRoomId(), state->GetTableId(), state->GetGameId(), direct),
               eOP_GAME_STATUS, kEnvelopeRetryCount);
}

void CBJBlackJackManager::JoinGame(const long long& taskId, Handler* handler, int roomId, const long long& tableId,
                                   bool isVirtual)
{
    SendAction(taskId, handler,
               new QVTemplate::storage::CActionGameJoin(kGambleId, roomId, tableId, isVirtual), eOP_JOIN, kEnvelopeRetryCount);
}

// The state must not be null, and its room id has to fit an int because the request takes it as
// one. pid is passed apart from the state, so the player leaving is the caller's choice.
void CBJBlackJackManager::LeaveGame(const long long& taskId, Handler* handler, const GameInfoPtr& state,
                                    const long long& pid, bool leaveNow, const long long& sn)
{
    SendAction(taskId, handler,
               new QVTemplate::storage::CActionGameLeave(kGambleId, static_cast<int>(state->GetRoomId()),
                                                         state->GetTableId(), state->GetGameId(), pid, !leaveNow, sn),
               eOP_LEAVE, kEnvelopeRetryCount);
}

void CBJBlackJackManager::StartGame(const long long& taskId, Handler* handler, const GameInfoPtr& state)
{
    // The dealer may be absent from the state; the serial value sent is then 0. The state itself
    // must be there.
    const long long sn = state->GetDealer().isNull() ? 0 : state->GetDealer()->GetSN();
    SendAction(taskId, handler,
               new QVTemplate::storage::CActionGameStartGame(kGambleId, static_cast<int>(state->GetRoomId()),
                                                             state->GetTableId(), state->GetGameId(), sn),
               eOP_START, kEnvelopeRetryCount);
}

void CBJBlackJackManager::UpdateUserStatistics(const long long& taskId, Handler* handler, int hands, int blackjacks,
                                               int wins, int losses, int pushes, const long long& chipsWon,
                                               const long long& biggestChips, const std::vector<int>& winPatterns)
{
    // Its reply needs no handling: it completes with operation 0.
    SendAction(taskId, handler,
               new storage::CBJGameActionUpdateUserStats(hands, blackjacks, wins, losses, pushes, chipsWon,
                                                         biggestChips, winPatterns),
               0, kEnvelopeRetryCount);
}

// A null state is handed on as null; otherwise the task gets a clone, so later changes at the
// table do not reach it.
void CBJBlackJackManager::IdleAutoStand(const long long& taskId, Handler* handler, const GameInfoPtr& state, int hand)
{
    AddTask(new task::CBJAutoStandTask(taskId, m_spGroup, handler, hand, state.isNull() ? state : state->Clone()));
}

void CBJBlackJackManager::ClaimReward(const long long& taskId, Handler* handler, const GameInfoPtr& state, bool win,
                                      const long long& chips, int exp, const long long& pid, const long long& sn,
                                      const std::vector<long long>& idlePlayers)
{
    // The claim's reply refreshes the signed-in user's record.
    QVTemplate::storage::CUserPtr user;
    // Without a core or an account manager the user stays null and the claim is queued all the
    // same.
    Poco::AutoPtr<QVTemplate::manager::CCore> core = QVTemplate::manager::CCore::GetInstance();
    if (!core.isNull() && !core->GetAccountManager().isNull())
        user = core->GetAccountManager()->GetCurrentUser();
    // AddTask takes over the new task. The state is cloned as for auto-stand, while the user is
    // passed as the shared record so that the reply can update it.
    AddTask(new task::CBJClaimRewardTask(taskId, m_spGroup, handler, win, chips, exp, pid, sn, idlePlayers,
                                         state.isNull() ? state : state->Clone(), user));
}

// Bets and the moves below share one shape: CBJGameActionServerData builds the action from the
// state, and the operation code tells the handler which reply it is getting. No rule of the game
// is checked here.
void CBJBlackJackManager::SetBet(const long long& taskId, Handler* handler, const GameInfoPtr& state,
                                 const long long& bet, bool isVirtual)
{
    SendAction(taskId, handler, CBJGameActionServerData::CreateActionSetBet(state, bet, isVirtual), eOP_SET_BET,
               kPerformActRetryCount);
}

void CBJBlackJackManager::Hit(const long long& taskId, Handler* handler, const GameInfoPtr& state, int hand,
                              bool isVirtual)
{
    SendAction(taskId, handler, CBJGameActionServerData::CreateActionHit(state, hand, isVirtual), eOP_HIT,
               kPerformActRetryCount);
}

// The player's own stand, sent as eOP_STAND; standing for someone idle goes out as eOP_IDLE
// through StandIdlePlayer.
void CBJBlackJackManager::Stand(const long long& taskId, Handler* handler, const GameInfoPtr& state, int hand,
                                bool isVirtual)
{
    SendAction(taskId, handler, CBJGameActionServerData::CreateActionStand(state, hand, isVirtual), eOP_STAND,
               kPerformActRetryCount);
}

void CBJBlackJackManager::Double(const long long& taskId, Handler* handler, const GameInfoPtr& state, int hand,
                                 bool isVirtual)
{
    SendAction(taskId, handler, CBJGameActionServerData::CreateActionDouble(state, hand, isVirtual), eOP_DOUBLE,
               kPerformActRetryCount);
}

void CBJBlackJackManager::Split(const long long& taskId, Handler* handler, const GameInfoPtr& state, int hand,
                                bool isVirtual)
{
    SendAction(taskId, handler, CBJGameActionServerData::CreateActionSplit(state, hand, isVirtual), eOP_SPLIT,
               kPerformActRetryCount);
}

// Buying and declining are one operation; buy alone tells them apart, and both complete as
// eOP_INSURANCE.
void CBJBlackJackManager::Insurance(const long long& taskId, Handler* handler, const GameInfoPtr& state, bool buy,
                                    bool isVirtual)
{
    SendAction(taskId, handler, CBJGameActionServerData::CreateActionInsurance(state, buy, isVirtual), eOP_INSURANCE,
               kPerformActRetryCount);
}

// The three idle notices differ just in the action type they carry. All complete as eOP_IDLE, so a
// handler cannot tell from the operation whether the player was stood, refused insurance or
// removed.
void CBJBlackJackManager::StandIdlePlayer(const long long& taskId, Handler* handler, const GameInfoPtr& state,
                                          const long long& pid)
{
    SendAction(taskId, handler,
               CBJGameActionServerData::CreateActionINotifyPlayerIdle(state, pid, storage::EBJActionType_Stand, false),
               eOP_IDLE, kPerformActRetryCount);
}

// Declines insurance for the player named by pid, with the Insure action type inside an idle
// notice and not through Insurance.
void CBJBlackJackManager::RejectInsuranceIdlePlayer(const long long& taskId, Handler* handler,
                                                    const GameInfoPtr& state, const long long& pid)
{
    SendAction(taskId, handler,
               CBJGameActionServerData::CreateActionINotifyPlayerIdle(state, pid, storage::EBJActionType_Insure, false),
               eOP_IDLE, kPerformActRetryCount);
}

// Unlike LeaveGame, this reports the player as idle with the Leave action type, and it has the
// five retries of a table move.
void CBJBlackJackManager::LeaveIdlePlayer(const long long& taskId, Handler* handler, const GameInfoPtr& state,
                                          const long long& pid)
{
    SendAction(taskId, handler,
               CBJGameActionServerData::CreateActionINotifyPlayerIdle(state, pid, storage::EBJActionType_Leave, false),
               eOP_IDLE, kPerformActRetryCount);
}

// The stage goes into the request as given, with no range check here.
void CBJBlackJackManager::NextGameStage(const long long& taskId, Handler* handler, const GameInfoPtr& state, int stage)
{
    SendAction(taskId, handler, CBJGameActionServerData::CreateActionNextStage(state, stage), eOP_NEXT_STAGE,
               kPerformActRetryCount);
}

} // namespace manager
} // namespace blackjack
