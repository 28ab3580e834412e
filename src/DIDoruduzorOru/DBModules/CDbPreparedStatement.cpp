/*
 * Runs one SQL text many times through the SQLite C API. Bind calls fill value slots in
 * placeholder order, then Execute compiles the text if it has no statement for this connection,
 * copies the slots into it, steps it and resets it for the next row. The slots and the compiled
 * statement survive between runs; only the count of slots in use starts again at zero.
 */
#include "DIDoruduzorOru/DBModules/CDbPreparedStatement.h"

#include <Poco/Data/SQLite/Utility.h>
#include <sqlite3.h>

namespace DIDoruduzorOru {
namespace DBModules {

CDbPreparedStatement::CDbPreparedStatement(const std::string& sql)
    : m_strSql(sql), m_pDb(nullptr), m_pStatement(nullptr), m_uiBound(0)
{
}

CDbPreparedStatement::~CDbPreparedStatement() { Finalize(); }

void CDbPreparedStatement::Finalize()
{
    if (m_pStatement)
        sqlite3_finalize(m_pStatement);
    m_pStatement = nullptr;
    m_pDb = nullptr;
}

// Claims the next slot and grows the vector only when a row has more values than any row before
// it. After a row of three, a row of two reuses slots 0 and 1; slot 2 keeps stale data that
// Execute does not read, because it stops at the count.
CDbPreparedStatement::Value& CDbPreparedStatement::Next(Value::EKind kind)
{
    if (m_uiBound == m_vecValues.size())
        m_vecValues.emplace_back();
    Value& v = m_vecValues[m_uiBound++];
    v.kind = kind;
    return v;
}

CDbPreparedStatement& CDbPreparedStatement::Bind(int value)
{
    Next(Value::eINT).integer = value;
    return *this;
}

CDbPreparedStatement& CDbPreparedStatement::Bind(Poco::Int64 value)
{
    Next(Value::eINT64).integer = value;
    return *this;
}

CDbPreparedStatement& CDbPreparedStatement::Bind(double value)
{
    Next(Value::eDOUBLE).real = value;
    return *this;
}

CDbPreparedStatement& CDbPreparedStatement::Bind(const std::string& value)
{
    Next(Value::eTEXT).text.assign(value);
    return *this;
}

int CDbPreparedStatement::Execute(Poco::Data::Session& session)
{
    const std::size_t bound = m_uiBound;
    // Cleared before anything can throw, so a failed run leaves no values in front of the next
    // row's.
    m_uiBound = 0;
    sqlite3* db = Poco::Data::SQLite::Utility::dbHandle(session);
    // A compiled statement belongs to the connection that prepared it, so a different handle
    // forces a new compile.
    if (m_pStatement && db != m_pDb)
        Finalize();
    if (!m_pStatement)
    {
        sqlite3_stmt* statement = nullptr;
        const int rc = sqlite3_prepare_v2(db, m_strSql.c_str(), static_cast<int>(m_strSql.size()), &statement,
                                          nullptr);
        // Empty or comment-only SQL gives SQLITE_OK with a null statement, which is reported as
        // SQLITE_MISUSE.
        if (rc != SQLITE_OK || !statement)
        {
            sqlite3_finalize(statement);
            // Not compiled (a missing table, say): the next run tries again, as a new statement would.
            Poco::Data::SQLite::Utility::throwException(db, rc == SQLITE_OK ? SQLITE_MISUSE : rc,
                                                        sqlite3_errmsg(db));
        }
        m_pStatement = statement;
        m_pDb = db;
    }

    int rc = SQLITE_OK;
    // Too many values end the loop with SQLite's range error; placeholders left without a value
    // run as NULL.
    for (std::size_t i = 0; i < bound && rc == SQLITE_OK; ++i)
    {
        const Value& v = m_vecValues[i];
        // SQLite counts placeholders from 1, so slot 0 goes to position 1.
        const int position = static_cast<int>(i) + 1;
        switch (v.kind)
        {
        case Value::eINT:
            rc = sqlite3_bind_int(m_pStatement, position, static_cast<int>(v.integer));
            break;
        case Value::eINT64:
            rc = sqlite3_bind_int64(m_pStatement, position, v.integer);
            break;
        case Value::eDOUBLE:
            rc = sqlite3_bind_double(m_pStatement, position, v.real);
            break;
        case Value::eTEXT:
            // The slot outlives the step below.
            rc = sqlite3_bind_text(m_pStatement, position, v.text.data(), static_cast<int>(v.text.size()),
                                   SQLITE_STATIC);
            break;
        }
    }
    if (rc == SQLITE_OK)
    {
        // One step finishes a statement that returns no rows. A first row also counts as success
        // and is dropped by the reset.
        rc = sqlite3_step(m_pStatement);
        if (rc == SQLITE_DONE || rc == SQLITE_ROW)
            rc = SQLITE_OK;
    }
    // Copied now, because later calls on the connection may replace SQLite's message.
    const std::string error = rc == SQLITE_OK ? std::string() : std::string(sqlite3_errmsg(db));
    sqlite3_reset(m_pStatement);
    // A reset alone keeps the bindings, and the text ones point into slots that the next Bind may
    // overwrite or move.
    sqlite3_clear_bindings(m_pStatement);
    if (rc != SQLITE_OK)
        Poco::Data::SQLite::Utility::throwException(db, rc, error);
    return 0;
}

} // namespace DBModules
} // namespace DIDoruduzorOru
