#pragma once

#include "blackjack/transaction/model/CBJGameTransaction.h"
#include "blackjack/transaction/model/CBJPlayerTransaction.h"
#include "blackjack/transaction/model/CBJTableTransaction.h"
#include "blackjack/transaction/CBJTransactionClock.h"
#include "blackjack/transaction/IBJMissingTransQuery.h"
#include "blackjack/transaction/TBJTransactionScheduler.h"
#include "QVFramework/socket/IQVSocket.h"
#include "QVTemplate/server/CQVSocketHandler.h"

#include <Poco/AutoPtr.h>
#include <Poco/Mutex.h>
#include <Poco/SharedPtr.h>

#include <functional>
#include <map>
#include <string>

namespace QVTemplate {
namespace manager {
class CMessageManager;
}
} // namespace QVTemplate

namespace blackjack {
namespace server {
class CBJTransactionHandlerProxy;
}
namespace transaction {

class CBJConflictResolver;
class IBJTransactionListener;

// Owns one table's web socket: opens it, sends "init_ws", parses what the server pushes and files
// the transactions into the schedulers that release them in order to the listener.
// Every operation runs on the render thread.
class CBJTransactionManager : public QVTemplate::server::CQVSocketHandler
{
public:
    typedef TBJTransactionScheduler<CBJGameTransaction> GameScheduler;
    typedef TBJTransactionScheduler<CBJPlayerTransaction> PlayerScheduler;
    typedef TBJTransactionScheduler<CBJTableTransaction> TableScheduler;

    // What the table gives the manager beyond the player id; the defaults are the app's.
    struct Options
    {
        Poco::SharedPtr<QVTemplate::manager::CMessageManager> messageManager;
        std::function<QVFramework::IQVSocket*()> socketFactory; // empty: the Java bridge socket
        Poco::SharedPtr<IBJMissingTransQuery> query;
        Poco::SharedPtr<CBJTransactionClock> clock;
    };

    // At most this many other players are followed at once; the longest-followed one gives way.
    static constexpr size_t kMaxFollowedPlayers = 8;

    CBJTransactionManager(const long long& ownPlayerId, const Options& options);
    ~CBJTransactionManager() override;

    void SetTransactionListener(IBJTransactionListener* listener);
    void AssignScheduler(Poco::SharedPtr<CBJConflictResolver> resolver);
    void StartListeningTransaction(const std::string& host, int port);
    void InitializeWS(const std::string& token, int gambleId, int roomId, const long long& tableId);
    void StopListeningTransaction();
    void StopListeningGameTranQueue();
    bool IsListeningGameTransaction() const;
    void PauseFiringTransactionEvent();
    void ResumeFiringTransactionEvent();
    void Reset();
    void StartNextGame(const long long& gameId);
    // After the socket came back into the same hand: the game stream and the own player stream
    // each ask the server once for what followed their last released transaction. The table
    // stream is fed by nothing and has no query; followed players' streams cannot be asked for.
    void QueryMissedWhileDown();
    // A reply named `transactionId` of game `gameId` as the record of a move: the game stream waits
    // for it as for a missing transaction until it is released.
    void ExpectGameTransaction(const long long& gameId, const long long& transactionId);
    // The server answered that game `gameId` has gone past what the stream released: the
    // transaction after the last one released is owed.
    void ExpectNextGameTransaction(const long long& gameId);
    // The table of `gameId` was shown from a game status asked over HTTP, not from the stream.
    void GameShownFromStatus(const long long& gameId);

    void FireTransactionRetryFailedEvent();
    void FireTransactionConnectionEstablishedEvent();
    void FireTransactionConnectionFailedEvent(int error);
    void FireTransactionConnectionInitializedEvent();

    // Socket side (render thread, through the proxy).
    using QVTemplate::server::CQVSocketHandler::OnReceiveMessage;
    void OnFailWithError(QVFramework::IQVSocketHandler::ESocketError error, const long long& rid) override;
    void OnConnectDidOpen(const long long& rid) override;
    void OnReceiveMessage(Json::Value& root) override;
    void OnReceiveInvalidMessage(const std::string& text) override;
    virtual void OnCloseWithCode(int code, const long long& rid);

    Poco::AutoPtr<GameScheduler> GetGameScheduler() const { return m_spGameScheduler; }
    Poco::AutoPtr<PlayerScheduler> GetOwnPlayerScheduler() const { return m_spOwnPlayerScheduler; }
    Poco::AutoPtr<TableScheduler> GetTableScheduler() const { return m_spTableScheduler; }
    // The stream of a followed player; empty when that player is not followed.
    Poco::AutoPtr<PlayerScheduler> GetOtherPlayerScheduler(const long long& pid) const;
    long long GetOtherPlayerId() const { return m_llOtherPlayerId; }
    bool HasSocket() const { return m_pSocket != nullptr; }

private:
    template <class F> void Fire(const char* name, F call);
    void RoutePlayerTransactions(const std::vector<Poco::AutoPtr<CBJPlayerTransaction>>& list);
    Poco::AutoPtr<PlayerScheduler> FollowPlayer(const long long& pid);
    template <class F> void ForEachScheduler(F f);
    // A frame of game `gameId` came in: a later game than the one being released means the server
    // has ended that one, so its end is owed when it has not come.
    void NoteGameOfFrame(const long long& gameId);

    long long m_llOwnPlayerId;
    long long m_llOtherPlayerId;
    IBJTransactionListener* m_pListener;
    QVFramework::IQVSocket* m_pSocket;
    Poco::SharedPtr<server::CBJTransactionHandlerProxy> m_spProxy;
    Poco::Mutex m_messageMutex;
    Poco::SharedPtr<Poco::Mutex> m_spSharedMutex;
    Options m_options;
    Poco::AutoPtr<GameScheduler> m_spGameScheduler;
    Poco::AutoPtr<PlayerScheduler> m_spOwnPlayerScheduler;
    Poco::AutoPtr<TableScheduler> m_spTableScheduler;
    std::map<long long, Poco::AutoPtr<PlayerScheduler>> m_mapOtherPlayerSchedulers;
    std::vector<long long> m_vFollowOrder;
    bool m_bListening;
    int m_iGambleId;
    int m_iRoomId;
    long long m_llTableId;
};

} // namespace transaction
} // namespace blackjack
