#pragma once
#include <Poco/Mutex.h>
#include <Poco/SharedPtr.h>

#include "DIDoruduzorOru/DBModules/CDbPreparedStatement.h"
#include "DIDoruduzorOru/DBModules/CDbProcedureAdaptor.h"
#include "DIDoruduzorOru/DBModules/CDbTransaction.h"
#include "DIDoruduzorOru/DBModules/CDbWorker.h"

namespace QVTemplate
{
namespace storage
{

// One write of a local store: the worker's lock for the whole write, one transaction, one
// adaptor reused statement after statement and the running sum of their codes. A failed
// statement does not stop the write; Finish commits whatever succeeded.
class CStoreBatch
{
public:
    explicit CStoreBatch(const Poco::SharedPtr<DIDoruduzorOru::DBModules::CDbWorker>& worker);
    ~CStoreBatch();
    CStoreBatch(const CStoreBatch&) = delete;
    CStoreBatch& operator=(const CStoreBatch&) = delete;

    DIDoruduzorOru::DBModules::CDbProcedureAdaptor& Adaptor() { return m_adaptor; }
    // Runs the adaptor's statement, adds its code to the sum, writes the failure line with the
    // sum when the sum is negative, and clears the adaptor for the next statement.
    void Run(const char* failureLine);
    // The same for one row of a statement compiled once for the whole write.
    void Run(DIDoruduzorOru::DBModules::CDbPreparedStatement& statement, const char* failureLine);
    // Runs the statement and returns its own code, outside the sum.
    int RunSingle();
    // Commits and returns the sum.
    int Finish();

private:
    Poco::SharedPtr<DIDoruduzorOru::DBModules::CDbWorker> m_spWorker;
    Poco::Mutex::ScopedLock m_lock;
    DIDoruduzorOru::DBModules::CDbTransaction m_transaction;
    DIDoruduzorOru::DBModules::CDbProcedureAdaptor m_adaptor;
    int m_iSum;
};

} // namespace storage
} // namespace QVTemplate
