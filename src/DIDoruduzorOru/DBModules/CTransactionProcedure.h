#pragma once
#include <Poco/SharedPtr.h>

#include "DIDoruduzorOru/DBModules/CDbWorker.h"
#include "DIDoruduzorOru/DBModules/IDbProcedure.h"

namespace DIDoruduzorOru {
namespace DBModules {

// A procedure whose body runs inside a transaction (a savepoint when one is open), committed when the
// body succeeds and rolled back otherwise.
class CTransactionProcedure : public IDbProcedure
{
public:
    explicit CTransactionProcedure(const Poco::SharedPtr<CDbWorker>& worker);
    ~CTransactionProcedure() override;

    int Execute(Poco::Data::Session& session) override;
    virtual int RunInTransaction(Poco::Data::Session& session) = 0;

    void BeginSavePoint(const std::string& name);
    void CommitSavePoint(const std::string& name);
    void RollbackSavePoint(const std::string& name);

protected:
    Poco::SharedPtr<CDbWorker> m_pWorker;
};

} // namespace DBModules
} // namespace DIDoruduzorOru
