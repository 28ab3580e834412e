/*
 * Hands runs of transactions to the listener and passes queries for missing ones to the query
 * object. The fire methods go through Guarded, which holds the shared mutex during the call and
 * swallows what the listener throws. The query and identity methods take no lock themselves. The
 * overloads differ by transaction type, which decides the listener method, the query and the
 * identity fields that are used.
 */
#include "blackjack/transaction/CBJTransSchedulerHelper.h"

#include "blackjack/transaction/IBJTransactionListener.h"
#include "QVFramework/logging/QVLoggerUtil.h"

#include <Poco/Exception.h>

#include <exception>

namespace blackjack {
namespace transaction {

CBJTransSchedulerHelper::CBJTransSchedulerHelper(const Poco::SharedPtr<Poco::Mutex>& sharedMutex,
                                                 const Poco::SharedPtr<IBJMissingTransQuery>& query)
    : m_spSharedMutex(sharedMutex), m_spQuery(query)
{
}

CBJTransSchedulerHelper::~CBJTransSchedulerHelper() {}

template <class F> void CBJTransSchedulerHelper::Guarded(IBJTransactionListener* listener, F call)
{
    // Held until the listener returns, so a slow listener delays whoever else needs this mutex.
    // Poco::Mutex is recursive, so a listener may call back into code that locks it again on the
    // same thread.
    Poco::Mutex::ScopedLock lock(*m_spSharedMutex);
    // With no listener the event is dropped, not kept for one that is set later.
    if (!listener)
        return;
    // A listener's failure must not stop the stream; the run counts as delivered.
    try
    {
        call(listener);
    }
    catch (Poco::Exception&)
    {
    }
    catch (std::exception&)
    {
    }
    catch (...)
    {
    }
}

// The element type of the run selects the listener method; the run and the queued flag pass
// through unchanged.
void CBJTransSchedulerHelper::FireActionMsgReceivedEvent(IBJTransactionListener* listener, CBJTransactionManager* manager,
                                                         const std::vector<Poco::AutoPtr<CBJGameTransaction>>& run,
                                                         bool queued)
{
    Guarded(listener, [&](IBJTransactionListener* l) { l->OnGameActionMsgReceived(manager, run, queued); });
}

void CBJTransSchedulerHelper::FireActionMsgReceivedEvent(IBJTransactionListener* listener, CBJTransactionManager* manager,
                                                         const std::vector<Poco::AutoPtr<CBJPlayerTransaction>>& run,
                                                         bool queued)
{
    Guarded(listener, [&](IBJTransactionListener* l) { l->OnPlayerActionMsgReceived(manager, run, queued); });
}

void CBJTransSchedulerHelper::FireActionMsgReceivedEvent(IBJTransactionListener* listener, CBJTransactionManager* manager,
                                                         const std::vector<Poco::AutoPtr<CBJTableTransaction>>& run,
                                                         bool queued)
{
    Guarded(listener, [&](IBJTransactionListener* l) { l->OnTableActionMsgReceived(manager, run, queued); });
}

void CBJTransSchedulerHelper::FireRetryFailedEvent(IBJTransactionListener* listener, CBJTransactionManager* manager)
{
    Guarded(listener, [&](IBJTransactionListener* l) { l->OnTransactionRetryFailed(manager); });
}

// The transaction argument is unnamed because only its type matters: it selects the game query.
// The id is passed on as received, and without a query object the gap is only logged.
void CBJTransSchedulerHelper::QueryMissingTrans(const long long& currentId, const Poco::AutoPtr<CBJGameTransaction>&,
                                                const IdentityPtr& identity)
{
    QV_LOG_ERROR("CBJTransSchedulerHelper query missing game tran. current id: %lld", currentId);
    if (!m_spQuery.isNull())
        m_spQuery->ListGameTrans(identity, currentId);
}

void CBJTransSchedulerHelper::QueryMissingTrans(const long long& currentId, const Poco::AutoPtr<CBJPlayerTransaction>&,
                                                const IdentityPtr& identity)
{
    // Player streams are numbered by "ptid" and asked for with their own query.
    QV_LOG_ERROR("CBJTransSchedulerHelper query missing player tran. current id: %lld", currentId);
    if (!m_spQuery.isNull())
        m_spQuery->ListPlayerTrans(identity, currentId);
}

void CBJTransSchedulerHelper::QueryMissingTrans(const long long& currentId, const Poco::AutoPtr<CBJTableTransaction>&,
                                                const IdentityPtr&)
{
    // Nothing feeds table streams, and the server has no query for them that the table uses.
    QV_LOG_ERROR("CBJTransSchedulerHelper query missing table tran. current id: %lld", currentId);
}

// Writes through the shared pointer, so whoever holds the same identity sees the new table and
// game. That is why CBJInGameTransQuery copies the identity before using it in a request.
void CBJTransSchedulerHelper::AssignInGameIdentity(const IdentityPtr& identity,
                                                   const Poco::AutoPtr<CBJGameTransaction>& transaction)
{
    // Copies only the pointer, not the identity, so the setters below still change the caller's
    // object.
    IdentityPtr target = identity;
    if (target.isNull() || transaction.isNull())
        return;
    QV_LOG_ERROR("CBJTransSchedulerHelper AssignInGameIdentity: GambleId: %d RoomId: %d TableId: %lld GameId: %lld",
                 transaction->GetGambleId(), transaction->GetRoomId(), transaction->GetTableId(),
                 transaction->GetGameId());
    target->SetGambleId(transaction->GetGambleId());
    target->SetRoomId(transaction->GetRoomId());
    target->SetTableId(transaction->GetTableId());
    target->SetGameId(transaction->GetGameId());
}

// Sets gamble, room and table but leaves the game id as it was, unlike the overload for game
// transactions.
void CBJTransSchedulerHelper::AssignInGameIdentity(const IdentityPtr& identity,
                                                   const Poco::AutoPtr<CBJTableTransaction>& transaction)
{
    IdentityPtr target = identity;
    if (target.isNull() || transaction.isNull())
        return;
    target->SetGambleId(transaction->GetGambleId());
    target->SetRoomId(transaction->GetRoomId());
    target->SetTableId(transaction->GetTableId());
}

} // namespace transaction
} // namespace blackjack
