#pragma once

#include "blackjack/storage/CBJGameInfo.h"
#include "QVTemplate/server/CQVServerData.h"
#include "QVTemplate/server/CQVServerDataAction.h"

#include <Poco/AutoPtr.h>
#include <Poco/SharedPtr.h>

namespace QVTemplate {
namespace storage {
class CCoreManagerGroup;
}
namespace task {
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
    typedef QVTemplate::task::IServerHandler Handler;

    explicit CBJBlackJackManager(const Poco::SharedPtr<QVTemplate::storage::CCoreManagerGroup>& group);
    virtual ~CBJBlackJackManager();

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

    virtual void SendServerData(const long long& taskId, Handler* handler,
                        const Poco::AutoPtr<QVTemplate::server::CQVServerData>& data, int operation);
    void RetrySendingServerData(const long long& taskId, Handler* handler,
                                const Poco::AutoPtr<QVTemplate::server::CQVServerData>& data, int operation);

private:
    void SendAction(const long long& taskId, Handler* handler,
                    const Poco::SharedPtr<QVTemplate::server::CQVServerDataAction>& action, int operation,
                    int retryCount);

    Poco::SharedPtr<QVTemplate::storage::CCoreManagerGroup> m_spGroup;
};

} // namespace manager
} // namespace blackjack
