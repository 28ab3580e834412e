/*
 * Collects SQL text and deferred bindings, then replays them onto a fresh Poco statement in
 * Execute. The stream operator adds text and the comma operator adds heap-allocated steps, which
 * this object owns and deletes in Reset or on destruction.
 */
#include "DIDoruduzorOru/DBModules/CDbProcedureAdaptor.h"

#include <Poco/Data/Statement.h>

namespace DIDoruduzorOru {
namespace DBModules {

CDbProcedureAdaptor::CDbProcedureAdaptor() : m_uiRowExtracted(0) {}

CDbProcedureAdaptor::~CDbProcedureAdaptor() { DeleteConstructors(); }

void CDbProcedureAdaptor::DeleteConstructors()
{
    for (IStatementConstructor* c : m_vecConstructors)
        delete c;
    m_vecConstructors.clear();
}

CDbProcedureAdaptor& CDbProcedureAdaptor::operator<<(const std::string& sql)
{
    m_sql << sql;
    return *this;
}

int CDbProcedureAdaptor::Execute(Poco::Data::Session& session)
{
    const std::string sql = m_sql.str();
    if (sql.empty())
        return -10;

    Poco::Data::Statement statement(session);
    statement << sql;
    // Replayed in the order given, which is how Poco matches bindings to placeholders.
    for (IStatementConstructor* c : m_vecConstructors)
        c->Append(statement);
    statement.execute();
    // Rows fetched, not rows changed: a statement that returns no rows counts 0.
    m_uiRowExtracted = static_cast<Poco::UInt32>(statement.rowsExtracted());
    // The record set shares the statement's internals, so its rows stay readable after the local
    // statement is gone.
    if (m_uiRowExtracted != 0)
        m_pResultSet = new Poco::Data::RecordSet(statement);
    return 0;
}

// Keeps the row count and result set of the last run, so they can still be read afterwards.
void CDbProcedureAdaptor::Reset()
{
    m_sql.str(std::string());
    // str() replaces only the text; clear() resets the stream's error flags.
    m_sql.clear();
    DeleteConstructors();
}

const Poco::UInt32& CDbProcedureAdaptor::GetRowExtracted() const { return m_uiRowExtracted; }
Poco::UInt32& CDbProcedureAdaptor::GetRowExtracted() { return m_uiRowExtracted; }
Poco::SharedPtr<Poco::Data::RecordSet> CDbProcedureAdaptor::GetResultSet() const { return m_pResultSet; }
Poco::SharedPtr<Poco::Data::RecordSet> CDbProcedureAdaptor::GetResultSet() { return m_pResultSet; }

} // namespace DBModules
} // namespace DIDoruduzorOru
