/*
 * Declares the link between a transaction stream and the outside: events go to a listener, gaps go
 * to a query object. Methods are overloaded on the transaction type, so code templated on that
 * type can call one name and get the right behaviour. The listener and manager come with each call
 * and are not stored here; only the mutex and the query object are.
 */
#pragma once

#include "blackjack/transaction/model/CBJGameTransaction.h"
#include "blackjack/transaction/model/CBJPlayerTransaction.h"
#include "blackjack/transaction/model/CBJTableTransaction.h"
#include "blackjack/transaction/IBJMissingTransQuery.h"
#include "QVTemplate/storage/model/game/CInGameIdentity.h"

#include <Poco/AutoPtr.h>
#include <Poco/Mutex.h>
#include <Poco/SharedPtr.h>

#include <vector>

namespace blackjack {
namespace transaction {

class CBJTransactionManager;
class IBJTransactionListener;

// Delivers a scheduler's events to the listener under the shared mutex, and sends its
// missing-transaction queries.
class CBJTransSchedulerHelper
{
public:
    typedef Poco::SharedPtr<QVTemplate::storage::CInGameIdentity> IdentityPtr;

    // The mutex must not be null, since each event locks it. The query may be null, and gaps are
    // then logged without being asked for.
    CBJTransSchedulerHelper(const Poco::SharedPtr<Poco::Mutex>& sharedMutex,
                            const Poco::SharedPtr<IBJMissingTransQuery>& query);
    virtual ~CBJTransSchedulerHelper();

    void FireActionMsgReceivedEvent(IBJTransactionListener* listener, CBJTransactionManager* manager,
                                    const std::vector<Poco::AutoPtr<CBJGameTransaction>>& run, bool queued);
    void FireActionMsgReceivedEvent(IBJTransactionListener* listener, CBJTransactionManager* manager,
                                    const std::vector<Poco::AutoPtr<CBJPlayerTransaction>>& run, bool queued);
    void FireActionMsgReceivedEvent(IBJTransactionListener* listener, CBJTransactionManager* manager,
                                    const std::vector<Poco::AutoPtr<CBJTableTransaction>>& run, bool queued);
    void FireRetryFailedEvent(IBJTransactionListener* listener, CBJTransactionManager* manager);

    // The transaction only picks the overload and may be null, as its content is not read. The
    // table overload logs and sends nothing.
    void QueryMissingTrans(const long long& currentId, const Poco::AutoPtr<CBJGameTransaction>& transaction,
                           const IdentityPtr& identity);
    void QueryMissingTrans(const long long& currentId, const Poco::AutoPtr<CBJPlayerTransaction>& transaction,
                           const IdentityPtr& identity);
    void QueryMissingTrans(const long long& currentId, const Poco::AutoPtr<CBJTableTransaction>& transaction,
                           const IdentityPtr& identity);

    // Does nothing when either pointer is null. Player transactions have no overload, so code
    // templated on the type must not call this for them.
    void AssignInGameIdentity(const IdentityPtr& identity, const Poco::AutoPtr<CBJGameTransaction>& transaction);
    void AssignInGameIdentity(const IdentityPtr& identity, const Poco::AutoPtr<CBJTableTransaction>& transaction);

    Poco::SharedPtr<IBJMissingTransQuery> GetQuery() const { return m_spQuery; }

private:
    // The body is in the .cpp file, so it can only be used from there.
    template <class F> void Guarded(IBJTransactionListener* listener, F call);

    Poco::SharedPtr<Poco::Mutex> m_spSharedMutex;
    Poco::SharedPtr<IBJMissingTransQuery> m_spQuery;
};

} // namespace transaction
} // namespace blackjack
