#pragma once
#include <string>

#include <Poco/SharedPtr.h>

#include "DIDoruduzorOru/DBModules/CDbWorker.h"

namespace DIDoruduzorOru {
namespace DBModules {

// A scoped transaction; a savepoint when a transaction is already open on the worker. The caller holds
// the worker's lock from before construction until after the transaction has ended.
class CDbTransaction
{
public:
    explicit CDbTransaction(const Poco::SharedPtr<CDbWorker>& worker);
    CDbTransaction(const CDbTransaction&) = delete;
    CDbTransaction& operator=(const CDbTransaction&) = delete;
    ~CDbTransaction();

    // Only the first of Commit and Rollback acts.
    void Commit();
    void Rollback();

    const std::string& GetSavePointName() const { return m_strSavePoint; }

private:
    Poco::SharedPtr<CDbWorker> m_pWorker;
    std::string m_strSavePoint;
    bool m_bEnded;
};

} // namespace DBModules
} // namespace DIDoruduzorOru
