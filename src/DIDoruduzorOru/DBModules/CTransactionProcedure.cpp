/*
 * Runs a derived class's RunInTransaction between the start and end of a CDbTransaction. The
 * transaction opens on m_pWorker while the body uses the session passed in, so both must be the
 * same connection.
 */
#include "DIDoruduzorOru/DBModules/CTransactionProcedure.h"

#include "DIDoruduzorOru/DBModules/CDbTransaction.h"

namespace DIDoruduzorOru {
namespace DBModules {

CTransactionProcedure::CTransactionProcedure(const Poco::SharedPtr<CDbWorker>& worker) : m_pWorker(worker) {}

CTransactionProcedure::~CTransactionProcedure() = default;

int CTransactionProcedure::Execute(Poco::Data::Session& session)
{
    CDbTransaction transaction(m_pWorker);
    const int result = RunInTransaction(session);
    // A result of 0 or 3 commits; on -7 or an exception, the transaction's destructor rolls back.
    if (result >= 0)
        transaction.Commit();
    return result;
}

void CTransactionProcedure::BeginSavePoint(const std::string& name) { m_pWorker->BeginSavePoint(name); }
void CTransactionProcedure::CommitSavePoint(const std::string& name) { m_pWorker->CommitSavePoint(name); }
void CTransactionProcedure::RollbackSavePoint(const std::string& name) { m_pWorker->RollbackSavePoint(name); }

} // namespace DBModules
} // namespace DIDoruduzorOru
