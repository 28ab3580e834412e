#pragma once
#include <string>
#include <vector>

#include <Poco/Types.h>

#include "DIDoruduzorOru/DBModules/IDbProcedure.h"

struct sqlite3;
struct sqlite3_stmt;

namespace DIDoruduzorOru {
namespace DBModules {

// One statement compiled on its first run and reused for every later run on the same connection:
// a batch of rows binds its values and runs, row after row, without parsing the SQL again. Values
// are bound to the placeholders in the order given and cleared after each run. A failure throws
// the exception the SQLite connector throws for the same error, so CDbWorker::Invoke reports the
// same code as for a statement built through CDbProcedureAdaptor. As with the adaptor, Reset comes
// between a run and the next row's values. Used on one thread at a time, and destroyed before the
// connection it ran on closes.
class CDbPreparedStatement : public IDbProcedure
{
public:
    explicit CDbPreparedStatement(const std::string& sql);
    CDbPreparedStatement(const CDbPreparedStatement&) = delete;
    CDbPreparedStatement& operator=(const CDbPreparedStatement&) = delete;
    ~CDbPreparedStatement() override;

    CDbPreparedStatement& Bind(int value);
    CDbPreparedStatement& Bind(Poco::Int64 value);
    CDbPreparedStatement& Bind(double value);
    CDbPreparedStatement& Bind(const std::string& value);

    // 0 once the statement has run to its end; the bound values are cleared on every path.
    int Execute(Poco::Data::Session& session) override;
    // Drops values bound since the last run: a worker that is not open never runs the statement,
    // so a caller clears before binding the next row.
    void Reset() { m_uiBound = 0; }

private:
    struct Value
    {
        enum EKind
        {
            eINT,
            eINT64,
            eDOUBLE,
            eTEXT,
        } kind;
        Poco::Int64 integer;
        double real;
        std::string text;
    };

    Value& Next(Value::EKind kind);
    void Finalize();

    std::string m_strSql;
    sqlite3* m_pDb;
    sqlite3_stmt* m_pStatement;
    // Slots are kept between rows so that text values reuse their buffers.
    std::vector<Value> m_vecValues;
    std::size_t m_uiBound;
};

} // namespace DBModules
} // namespace DIDoruduzorOru
