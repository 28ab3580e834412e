/*
 * Forwards a stream's request for missing transactions to the in-game manager, each time under a
 * new task id and with a private copy of the identity. Without a manager, both queries do nothing
 * and the caller gets no sign of it.
 */
#include "blackjack/transaction/CBJInGameTransQuery.h"

#include "QVTemplate/storage/model/game/CInGamePlayer.h"
#include "QVTemplate/task/CAbstractTask.h"

namespace blackjack {
namespace transaction {

namespace {

// The loop keeps changing its own identity; the request gets a copy of what it names now.
Poco::SharedPtr<QVTemplate::storage::CInGameIdentity>
Snapshot(const Poco::SharedPtr<QVTemplate::storage::CInGameIdentity>& identity)
{
    // A null identity is handed on as null, because the copy below would have to dereference it.
    if (identity.isNull())
        return identity;
    // The copy is made on the calling thread before the manager is called, so a later game or
    // table change in the caller's identity cannot alter this request.
    return new QVTemplate::storage::CInGameIdentity(*identity);
}

} // namespace

CBJInGameTransQuery::CBJInGameTransQuery(const Poco::SharedPtr<QVTemplate::manager::CInGameManager>& manager)
    : m_spManager(manager)
{
}

void CBJInGameTransQuery::ListGameTrans(const Poco::SharedPtr<QVTemplate::storage::CInGameIdentity>& identity,
                                        const long long& currentId)
{
    if (!m_spManager.isNull())
        m_spManager->ListGameTrans(QVTemplate::task::CAbstractTask::GenerateTaskId(), nullptr, Snapshot(identity),
                                   currentId);
}

void CBJInGameTransQuery::ListPlayerTrans(const Poco::SharedPtr<QVTemplate::storage::CInGameIdentity>& identity,
                                          const long long& ptid)
{
    if (!m_spManager.isNull())
        m_spManager->ListPlayerTrans(QVTemplate::task::CAbstractTask::GenerateTaskId(), nullptr, Snapshot(identity),
                                     ptid);
}

} // namespace transaction
} // namespace blackjack
