/*
 * Declares the single point through which table operations become queued server work. Callers pass
 * a task id, a handler and usually the current table state; the public operations hand these to
 * the private helpers, which queue a task with the group's task manager. The calls return once the
 * task is queued, so results have to be picked up in the handler. A handler that wants another
 * attempt passes the envelope to RetrySendingServerData.
 */
#pragma once

#include "blackjack/storage/CBJGameInfo.h"
#include "QVTemplate/server/CQVServerData.h"
#include "QVTemplate/server/CQVServerDataAction.h"

#include <Poco/AutoPtr.h>
#include <Poco/SharedPtr.h>

#include <vector>

namespace QVTemplate {
namespace storage {
// Named without its definition, which the source file includes where the group is used.
class CCoreManagerGroup;
}
namespace task {
class CAbstractTask;
class IServerHandler;
} // namespace task
} // namespace QVTemplate

namespace blackjack {
namespace manager {

// Turns each table operation into a request wrapped in a background task; the result returns to
// the handler on the render thread as OnServerCompleted.
class CBJBlackJackManager
{
public:
    typedef Poco::SharedPtr<storage::CBJGameInfo> GameInfoPtr;
    // Passed as a raw pointer that this class neither checks nor owns.
    typedef QVTemplate::task::IServerHandler Handler;

    // The group is shared, not copied; it may be null here, but queuing a task then throws.
    explicit CBJBlackJackManager(const Poco::SharedPtr<QVTemplate::storage::CCoreManagerGroup>& group);
    // Defined in the source file, where the manager group is a complete type, as releasing the
    // shared pointer to it may require.
    virtual ~CBJBlackJackManager();

    void GetTable(const long long& taskId, Handler* handler, int roomId, int tableMode, const long long& tableId);
    void GetGameStatus(const long long& taskId, Handler* handler, const GameInfoPtr& state, bool direct);
    void JoinGame(const long long& taskId, Handler* handler, int roomId, const long long& tableId, bool isVirtual);
    // pid names the player who leaves, and sn is sent along unchanged.
    void LeaveGame(const long long& taskId, Handler* handler, const GameInfoPtr& state, const long long& pid,
                   bool leaveNow, const long long& sn);
    void StartGame(const long long& taskId, Handler* handler, const GameInfoPtr& state);
    // Completes with operation 0, so a handler sees no eOP code for it.
    void UpdateUserStatistics(const long long& taskId, Handler* handler, int hands, int blackjacks, int wins,
                              int losses, int pushes, const long long& chipsWon, const long long& biggestChips,
                              const std::vector<int>& winPatterns);
    // The tasks get their own copy of the table state: they read it on a worker.
    void IdleAutoStand(const long long& taskId, Handler* handler, const GameInfoPtr& state, int hand);
    void ClaimReward(const long long& taskId, Handler* handler, const GameInfoPtr& state, bool win,
                     const long long& chips, int exp, const long long& pid, const long long& sn,
                     const std::vector<long long>& idlePlayers);
    // isVirtual marks a move made for the virtual player; it goes into the request and changes
    // nothing else here.
    void SetBet(const long long& taskId, Handler* handler, const GameInfoPtr& state, const long long& bet, bool isVirtual);
    void Hit(const long long& taskId, Handler* handler, const GameInfoPtr& state, int hand, bool isVirtual);
    void Stand(const long long& taskId, Handler* handler, const GameInfoPtr& state, int hand, bool isVirtual);
    void Double(const long long& taskId, Handler* handler, const GameInfoPtr& state, int hand, bool isVirtual);
    void Split(const long long& taskId, Handler* handler, const GameInfoPtr& state, int hand, bool isVirtual);
    void Insurance(const long long& taskId, Handler* handler, const GameInfoPtr& state, bool buy, bool isVirtual);
    void StandIdlePlayer(const long long& taskId, Handler* handler, const GameInfoPtr& state, const long long& pid);
    void RejectInsuranceIdlePlayer(const long long& taskId, Handler* handler, const GameInfoPtr& state,
                                   const long long& pid);
    void LeaveIdlePlayer(const long long& taskId, Handler* handler, const GameInfoPtr& state, const long long& pid);
    void NextGameStage(const long long& taskId, Handler* handler, const GameInfoPtr& state, int stage);

    // Virtual, so a subclass can intercept the requests built by SendAction as well as the
    // resends. Tasks queued through AddTask bypass it.
    virtual void SendServerData(const long long& taskId, Handler* handler,
                        const Poco::AutoPtr<QVTemplate::server::CQVServerData>& data, int operation);
    // Pass the envelope of the failed request, not a new one: the remaining retries are counted in
    // it, and a fresh count each time would never run out.
    void RetrySendingServerData(const long long& taskId, Handler* handler,
                                const Poco::AutoPtr<QVTemplate::server::CQVServerData>& data, int operation);

private:
    // Takes ownership of the raw pointer, even when it throws.
    void AddTask(QVTemplate::task::CAbstractTask* task);
    // A retryCount of -1 leaves the envelope's own count in place; any other value replaces it.
    void SendAction(const long long& taskId, Handler* handler,
                    const Poco::SharedPtr<QVTemplate::server::CQVServerDataAction>& action, int operation,
                    int retryCount);

    // Read at each send, so a task manager that is missing when the object is built may still be
    // supplied later through the group.
    Poco::SharedPtr<QVTemplate::storage::CCoreManagerGroup> m_spGroup;
};

} // namespace manager
} // namespace blackjack
