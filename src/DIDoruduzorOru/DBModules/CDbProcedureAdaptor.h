#pragma once
#include <sstream>
#include <string>
#include <vector>

#include <Poco/Data/RecordSet.h>
#include <Poco/SharedPtr.h>
#include <Poco/Types.h>

#include "DIDoruduzorOru/DBModules/IDbProcedure.h"
#include "DIDoruduzorOru/DBModules/TStatementConstructor.h"

namespace DIDoruduzorOru {
namespace DBModules {

// One SQL statement under construction, with its bindings and extractions, and the result of its last
// execution. Values always go in through use(...): the SQL text holds placeholders only. The variables
// given to use(...) and into(...) are read and written during the Invoke, so they must outlive it.
// An adaptor is executed once per filling: Reset comes between an execution and the next <<.
class CDbProcedureAdaptor : public IDbProcedure
{
public:
    CDbProcedureAdaptor();
    CDbProcedureAdaptor(const CDbProcedureAdaptor&) = delete;
    CDbProcedureAdaptor& operator=(const CDbProcedureAdaptor&) = delete;
    ~CDbProcedureAdaptor() override;

    int Execute(Poco::Data::Session& session) override;
    virtual void Reset();
    virtual const Poco::UInt32& GetRowExtracted() const;
    virtual Poco::UInt32& GetRowExtracted();
    virtual Poco::SharedPtr<Poco::Data::RecordSet> GetResultSet() const;
    virtual Poco::SharedPtr<Poco::Data::RecordSet> GetResultSet();

    CDbProcedureAdaptor& operator<<(const std::string& sql);

    template <class T>
    CDbProcedureAdaptor& operator,(const T& item)
    {
        m_vecConstructors.push_back(new TStatementConstructor<T>(item));
        return *this;
    }

private:
    void DeleteConstructors();

    std::ostringstream m_sql;
    Poco::UInt32 m_uiRowExtracted;
    Poco::SharedPtr<Poco::Data::RecordSet> m_pResultSet;
    std::vector<IStatementConstructor*> m_vecConstructors;
};

} // namespace DBModules
} // namespace DIDoruduzorOru
