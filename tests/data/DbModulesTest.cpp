/*
 * Exercises a worker that owns one SQLite connection and runs procedure objects on it, turning
 * their outcome into a number: negative for a failure, otherwise the procedure's own result. Plain
 * statements, prepared statements and transactional procedures all pass through Invoke, which
 * gives -10 as long as no connection is open. The outermost transaction is a real one and those
 * inside it are savepoints on the same connection. A test that spans a transaction over several
 * calls holds the worker's lock meanwhile, so that no other thread's statement can fall into it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <stdexcept>
#include <thread>

#include <Poco/Data/DataException.h>
#include <Poco/Data/SQLite/SQLiteException.h>
#include <Poco/Tuple.h>

#include "DIDoruduzorOru/DBModules/CDbPreparedStatement.h"
#include "DIDoruduzorOru/DBModules/CDbProcedureAdaptor.h"
#include "DIDoruduzorOru/DBModules/CDbTransaction.h"
#include "DIDoruduzorOru/DBModules/CDbWorker.h"
#include "DIDoruduzorOru/DBModules/CTransactionProcedure.h"
#include "tests/data/TempDir.h"

using namespace DIDoruduzorOru::DBModules;
using Poco::Data::Keywords::into;
using Poco::Data::Keywords::use;

namespace {

// Counts runs and throws what it is told to.
class CThrowingProcedure : public IDbProcedure
{
public:
    explicit CThrowingProcedure(std::function<void()> body) : m_body(std::move(body)) {}
    // The run is counted before the body is called, so a body that throws still counts as run.
    int Execute(Poco::Data::Session&) override
    {
        ++runs;
        m_body();
        return 0;
    }
    int runs = 0;

private:
    std::function<void()> m_body;
};

// Each test gets a new database with one small table. Its integer primary key lets a repeated key
// serve as a real constraint failure.
class DbModulesTest : public ::testing::Test
{
protected:
    // The connector has to be registered before Init opens the connection, and the table can be
    // created only after that.
    void SetUp() override
    {
        CDbWorker::RegisterConnector();
        worker = new CDbWorker(dir.file("sub/dir/test.db"));
        ASSERT_EQ(0, worker->Init());
        Run("CREATE TABLE t (k INTEGER PRIMARY KEY, v TEXT)");
    }
    void TearDown() override
    {
        // Drops the fixture's reference to the worker while the directory with the database file
        // still exists.
        worker = nullptr;
    }

    // Uses a new adaptor for each statement, so nothing bound or fetched earlier carries over. The
    // return value is the worker's code.
    int Run(const std::string& sql)
    {
        CDbProcedureAdaptor a;
        a << sql;
        return worker->Invoke(a);
    }

    // Binding with use keeps references, and the values are read only when Invoke executes the
    // statement. The parameters live until then, which a temporary inside the expression would
    // not.
    int Insert(int k, std::string v)
    {
        CDbProcedureAdaptor a;
        a << "INSERT INTO t (k, v) VALUES (:k, :v)", use(k), use(v);
        return worker->Invoke(a);
    }

    // Returns the keys in ascending order so that tests can compare whole vectors. A failed query
    // is reported with EXPECT, because ASSERT cannot be used in a function that returns a value.
    std::vector<int> Keys()
    {
        std::vector<int> keys;
        CDbProcedureAdaptor a;
        a << "SELECT k FROM t ORDER BY k", into(keys);
        EXPECT_EQ(0, worker->Invoke(a));
        return keys;
    }

    datatest::TempDir dir;
    Poco::SharedPtr<CDbWorker> worker;
};

} // namespace

TEST_F(DbModulesTest, UninitialisedWorkerAndEmptyAdaptorRunNothing)
{
    CDbWorker fresh(dir.file("never.db"));
    CThrowingProcedure p([] {});
    // The worker was never initialised, so the procedure is refused without being run and its
    // counter stays 0.
    EXPECT_EQ(-10, fresh.Invoke(p));
    EXPECT_EQ(0, p.runs);
    // Constructing a worker does not touch the disk; the file appears only with Init.
    EXPECT_FALSE(Poco::File(dir.file("never.db")).exists());

    CDbProcedureAdaptor empty;
    // An adaptor without a statement gives -10 as well, even on an open worker.
    EXPECT_EQ(-10, worker->Invoke(empty));
}

TEST_F(DbModulesTest, InitAgainKeepsTheConnection)
{
    // A temporary table lives only as long as its connection.
    ASSERT_EQ(0, Run("CREATE TEMP TABLE scratch (x INTEGER)"));
    // A second Init reports success but must not reconnect. With a new connection the temporary
    // table would be gone and the insert below would fail.
    EXPECT_EQ(0, worker->Init());
    EXPECT_EQ(0, Run("INSERT INTO scratch (x) VALUES (1)"));
}

TEST_F(DbModulesTest, RowCountsAndResultSets)
{
    // A write fetches no rows and makes no result set.
    CDbProcedureAdaptor a;
    int k = 1;
    std::string v = "one";
    a << "INSERT INTO t (k, v) VALUES (:k, :v)", use(k), use(v);
    ASSERT_EQ(0, worker->Invoke(a));
    EXPECT_EQ(0u, a.GetRowExtracted());
    EXPECT_TRUE(a.GetResultSet().isNull());
    ASSERT_EQ(0, Insert(2, "two"));

    // Clears the executed insert and its bindings, so that the adaptor can take another statement.
    a.Reset();
    std::vector<Poco::Tuple<int, std::string>> rows;
    a << "SELECT k, v FROM t ORDER BY k", into(rows);
    ASSERT_EQ(0, worker->Invoke(a));
    EXPECT_EQ(2u, a.GetRowExtracted());
    ASSERT_EQ(2u, rows.size());
    EXPECT_EQ("two", rows[1].get<1>());
    // Kept to compare by identity after the next query.
    Poco::SharedPtr<Poco::Data::RecordSet> first = a.GetResultSet();
    ASSERT_FALSE(first.isNull());

    // A select that matches nothing keeps the earlier result set.
    a.Reset();
    std::vector<int> none;
    a << "SELECT k FROM t WHERE k > 100", into(none);
    ASSERT_EQ(0, worker->Invoke(a));
    // The row count is what tells a caller that the result set is an old one: it is 0 here while
    // GetResultSet still returns the earlier rows. Check the count before using the set.
    EXPECT_EQ(0u, a.GetRowExtracted());
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(first.get(), a.GetResultSet().get());
}

TEST_F(DbModulesTest, BoundTextIsDataNotSql)
{
    // Pasted into the statement, the quote would end the literal and the rest would run as SQL.
    // Bound, the text is stored and returned unchanged.
    std::string hostile = "x'); DROP TABLE t; --";
    ASSERT_EQ(0, Insert(7, hostile));
    std::string back;
    int k = 7;
    CDbProcedureAdaptor a;
    a << "SELECT v FROM t WHERE k = :k", use(k), into(back);
    ASSERT_EQ(0, worker->Invoke(a));
    EXPECT_EQ(hostile, back);
}

// Four SQLite or session failures have codes of their own. Other data exceptions share -19200, and
// Poco exceptions from outside the data library give -7.
TEST_F(DbModulesTest, ExceptionsBecomeCodes)
{
    namespace S = Poco::Data::SQLite;
    struct Case
    {
        const char* name;
        std::function<void()> raise;
        int code;
    } cases[] = {
        {"authorization", [] { throw S::AuthorizationDeniedException("x"); }, -19201},
        {"cannot open", [] { throw S::CantOpenDBFileException("x"); }, -19203},
        {"corrupt", [] { throw S::CorruptImageException("x"); }, -19204},
        {"constraint", [] { throw S::ConstraintViolationException("x"); }, -19205},
        {"session", [] { throw Poco::Data::SessionUnavailableException("x"); }, -19202},
        {"other SQLite", [] { throw S::DBLockedException("x"); }, -19200},
        {"other data", [] { throw Poco::Data::DataException("x"); }, -19200},
        {"other Poco", [] { throw Poco::IOException("x"); }, -7},
    };
    for (const Case& c : cases)
    {
        CThrowingProcedure p(c.raise);
        EXPECT_EQ(c.code, worker->Invoke(p)) << c.name;
    }

    // Real statements: a duplicate key and bad SQL.
    ASSERT_EQ(0, Insert(1, "a"));
    // Key 1 is already taken, so the primary key raises the same constraint code as the thrown
    // exception in the table.
    EXPECT_EQ(-19205, Insert(1, "b"));
    EXPECT_EQ(-19200, Run("SELEKT nonsense"));

    // Anything outside the Poco family reaches the caller, and the lock is free afterwards.
    CThrowingProcedure p([] { throw std::runtime_error("boom"); });
    EXPECT_THROW(worker->Invoke(p), std::runtime_error);
    // The attempt must come from another thread: the mutex is recursive, so this thread could lock
    // it again even if Invoke had failed to release it. Waiting on the future finishes the check
    // before the test ends.
    std::async(std::launch::async, [this] {
        EXPECT_TRUE(worker->GetLock().tryLock());
        worker->GetLock().unlock();
    }).get();
}

TEST_F(DbModulesTest, InitFailuresAreCodesAndLeaveTheWorkerUnusable)
{
    // A directory where the file should be cannot be opened.
    Poco::File(dir.file("adir.db")).createDirectories();
    CDbWorker onDirectory(dir.file("adir.db"));
    // The path exists but is a directory, which SQLite reports as a file it cannot open.
    EXPECT_EQ(-19203, onDirectory.Init());
    CDbProcedureAdaptor a;
    a << "SELECT 1";
    // After a failed Init the worker counts as not open and refuses statements with -10, not with
    // the code of the failed opening.
    EXPECT_EQ(-10, onDirectory.Invoke(a));

    // A file that is not a database opens, and its first read reports it as corrupt.
    {
        // The inner block closes the stream, so that the bytes are on file before the worker opens
        // it.
        std::ofstream junk(dir.file("junk.db"), std::ios::binary);
        junk << std::string(4096, 'z');
    }
    CDbWorker onJunk(dir.file("junk.db"));
    // SQLite reads the header only when it first needs the file. The corruption can thus appear in
    // Init or in the first query, and the test accepts either place but only the code -19204.
    const int init = onJunk.Init();
    if (init == 0)
    {
        CDbProcedureAdaptor probe;
        probe << "SELECT count(*) FROM sqlite_master";
        EXPECT_EQ(-19204, onJunk.Invoke(probe));
    }
    else
    {
        EXPECT_EQ(-19204, init);
    }
}

// Leaving a scope without Commit rolls back, and the first of Commit or Rollback decides. With
// keys 1 to 4 inserted at two depths, 2 is undone by leaving the scope and 4 by an explicit
// rollback, so 1 and 3 remain.
TEST_F(DbModulesTest, NestedTransactionsRollBackToTheirSavepoint)
{
    Poco::Mutex::ScopedLock lock(worker->GetLock());
    {
        CDbTransaction outer(worker);
        // An empty name marks the transaction that really began one; the nested ones carry a
        // savepoint name.
        EXPECT_TRUE(outer.GetSavePointName().empty());
        EXPECT_TRUE(worker->IsTransaction());
        ASSERT_EQ(0, Insert(1, "outer"));
        {
            CDbTransaction inner(worker);
            // Searching backwards from position 0 can match only at the start, so a result of 0
            // means the name has this prefix.
            EXPECT_EQ(0u, inner.GetSavePointName().rfind("trans_sp_", 0));
            ASSERT_EQ(0, Insert(2, "inner, rolled back"));
            // Leaving without Commit rolls back to the savepoint only.
        }
        EXPECT_EQ((std::vector<int>{1}), Keys());
        {
            CDbTransaction kept(worker);
            ASSERT_EQ(0, Insert(3, "inner, kept"));
            kept.Commit();
            kept.Rollback(); // after Commit: does nothing
        }
        {
            CDbTransaction explicitRollback(worker);
            ASSERT_EQ(0, Insert(4, "inner, explicit rollback"));
            explicitRollback.Rollback();
            explicitRollback.Commit(); // after Rollback: does nothing
        }
        outer.Commit();
        // A second Commit does nothing, although no transaction is open any more.
        outer.Commit();
    }
    EXPECT_FALSE(worker->IsTransaction());
    EXPECT_EQ((std::vector<int>{1, 3}), Keys());

    // An outer rollback undoes everything, committed savepoints included.
    {
        CDbTransaction outer(worker);
        ASSERT_EQ(0, Insert(5, "x"));
        CDbTransaction inner(worker);
        ASSERT_EQ(0, Insert(6, "y"));
        // This only releases the savepoint. Key 6 stays part of the outer transaction and
        // disappears with key 5 when that is rolled back.
        inner.Commit();
        outer.Rollback();
    }
    EXPECT_EQ((std::vector<int>{1, 3}), Keys());
}

// The state is asked of the connection itself, not remembered by the worker, so a COMMIT or
// ROLLBACK sent as plain SQL is noticed.
TEST_F(DbModulesTest, TransactionControlReportsTheConnectionsState)
{
    EXPECT_FALSE(worker->CommitTrans());
    EXPECT_FALSE(worker->RollbackTrans());
    EXPECT_TRUE(worker->BeginTrans());
    // A plain transaction does not nest: a second begin is refused while the first is open.
    // Nesting needs savepoints.
    EXPECT_FALSE(worker->BeginTrans());
    // The transaction ends behind the worker's back: commit then has nothing to do.
    ASSERT_EQ(0, Run("COMMIT"));
    EXPECT_FALSE(worker->IsTransaction());
    EXPECT_FALSE(worker->CommitTrans());

    {
        CDbTransaction t(worker);
        ASSERT_EQ(0, Run("ROLLBACK"));
        t.Commit(); // nothing open: reported as failure inside, and the transaction is ended
    }
    // A new transaction can begin only if the object above left none open.
    EXPECT_TRUE(worker->BeginTrans());
    EXPECT_TRUE(worker->RollbackTrans());

    // A savepoint name becomes part of the SQL text and cannot be bound, so a name with other
    // characters is refused with an exception.
    EXPECT_THROW(worker->BeginSavePoint("sp; DROP TABLE t"), Poco::InvalidArgumentException);
}

namespace {

// Writes a row and then returns the chosen result, so a negative result always has something to
// undo.
class CInsertProcedure : public CTransactionProcedure
{
public:
    CInsertProcedure(const Poco::SharedPtr<CDbWorker>& worker, int result) : CTransactionProcedure(worker), m_result(result) {}
    int RunInTransaction(Poco::Data::Session& session) override
    {
        // The key follows from the result, which keeps the rows of different cases apart: 3 writes
        // key 53, -1 writes 49 and -2 writes 48.
        int k = 50 + m_result;
        session << "INSERT INTO t (k, v) VALUES (?, 'p')", use(k), Poco::Data::Keywords::now;
        return m_result;
    }

private:
    int m_result;
};

} // namespace

// Zero and positive results commit, negative ones roll back, and Invoke passes the number on
// unchanged in both cases.
TEST_F(DbModulesTest, TransactionProcedureCommitsOnlyOnSuccess)
{
    struct Case
    {
        int result;
        bool kept;
    } cases[] = {{0, true}, {3, true}, {-1, false}};
    for (const Case& c : cases)
    {
        CInsertProcedure p(worker, c.result);
        EXPECT_EQ(c.result, worker->Invoke(p));
        // The transaction must be closed after either outcome, or the next case would run as a
        // savepoint inside it.
        EXPECT_FALSE(worker->IsTransaction());
        const std::vector<int> keys = Keys();
        EXPECT_EQ(c.kept, std::find(keys.begin(), keys.end(), 50 + c.result) != keys.end()) << c.result;
    }

    // Inside an open transaction the procedure is a savepoint.
    Poco::Mutex::ScopedLock lock(worker->GetLock());
    CDbTransaction outer(worker);
    ASSERT_EQ(0, Insert(90, "outer"));
    // The failure undoes only the procedure's own savepoint and with it key 48. The outer
    // transaction stays open and can still commit key 90.
    CInsertProcedure failing(worker, -2);
    EXPECT_EQ(-2, worker->Invoke(failing));
    EXPECT_TRUE(worker->IsTransaction());
    outer.Commit();
    const std::vector<int> keys = Keys();
    EXPECT_NE(keys.end(), std::find(keys.begin(), keys.end(), 90));
    EXPECT_EQ(keys.end(), std::find(keys.begin(), keys.end(), 48));
}

TEST_F(DbModulesTest, PreparedStatementRunsRowAfterRowWithFreshValues)
{
    ASSERT_EQ(0, Run("CREATE TABLE r (k INTEGER PRIMARY KEY, big INTEGER, f REAL, s TEXT NOT NULL)"));
    // Takes only the SQL text; the connection is supplied by the worker at Invoke. The same object
    // then serves all the rows.
    CDbPreparedStatement insert("INSERT INTO r (k, big, f, s) VALUES (?, ?, ?, ?)");
    struct Row
    {
        int k;
        Poco::Int64 big;
        double f;
        std::string s;
    } rows[] = {
        {1, 9000000000LL, 1.5, "it's"},
        {2, -1, 0.25, "'); DROP TABLE r; --"},
        {3, 0, 0, ""},
    };
    for (const Row& r : rows)
    {
        // Values go to the question marks in the order of the Bind calls. Each run starts again at
        // the first one, so the loop needs no reset in between.
        insert.Bind(r.k).Bind(r.big).Bind(r.f).Bind(r.s);
        EXPECT_EQ(0, worker->Invoke(insert)) << r.k;
    }

    std::vector<Poco::Tuple<int, Poco::Int64, double, std::string>> stored;
    CDbProcedureAdaptor read;
    read << "SELECT k, big, f, s FROM r ORDER BY k", into(stored);
    ASSERT_EQ(0, worker->Invoke(read));
    ASSERT_EQ(3u, stored.size());
    for (std::size_t i = 0; i < stored.size(); ++i)
    {
        EXPECT_EQ(rows[i].k, stored[i].get<0>());
        EXPECT_EQ(rows[i].big, stored[i].get<1>());
        EXPECT_DOUBLE_EQ(rows[i].f, stored[i].get<2>());
        EXPECT_EQ(rows[i].s, stored[i].get<3>());
    }

    // A failed row leaves the statement usable, and no value of an earlier row is left bound: a
    // row that binds too few values stores NULL, which the NOT NULL text refuses.
    insert.Bind(1).Bind(Poco::Int64(0)).Bind(0.0).Bind(std::string("again"));
    // Key 1 was stored by the loop, so this row breaks the primary key.
    EXPECT_EQ(-19205, worker->Invoke(insert));
    // Only the key is bound. If "again" from the failed row were still in place, this insert would
    // succeed instead of being refused.
    insert.Bind(4);
    EXPECT_EQ(-19205, worker->Invoke(insert));
    insert.Bind(5).Bind(Poco::Int64(5)).Bind(5.0).Bind(std::string("five"));
    EXPECT_EQ(0, worker->Invoke(insert));
}

TEST_F(DbModulesTest, PreparedStatementFailsLikeABuiltOneUntilItsTableExists)
{
    // The table does not exist yet, and creating the object does not fail: the SQL is first looked
    // at when a worker runs it.
    CDbPreparedStatement insert("INSERT INTO later (v) VALUES (?)");
    CDbProcedureAdaptor built;
    built << "INSERT INTO later (v) VALUES (1)";
    // The code of an ordinary statement is the yardstick, so callers can switch between the two
    // kinds without new error handling.
    const int builtCode = worker->Invoke(built);
    EXPECT_EQ(-19200, builtCode);
    EXPECT_EQ(builtCode, worker->Invoke(insert.Bind(1)));
    // The second failure shows that the statement is tried anew each time and still reports the
    // same code.
    EXPECT_EQ(builtCode, worker->Invoke(insert.Bind(2)));

    // A worker that is not open never runs it; the row's value is dropped before the next row.
    CDbWorker closed(dir.file("never.db"));
    EXPECT_EQ(-10, closed.Invoke(insert.Bind(3)));
    // The closed worker refused the call before the statement ran, so the value 3 is still waiting
    // and has to be dropped by hand.
    insert.Reset();

    ASSERT_EQ(0, Run("CREATE TABLE later (v INTEGER)"));
    EXPECT_EQ(0, worker->Invoke(insert.Bind(4)));
    std::vector<int> values;
    CDbProcedureAdaptor read;
    read << "SELECT v FROM later", into(values);
    ASSERT_EQ(0, worker->Invoke(read));
    // Only 4 was stored: the values 1, 2 and 3 of the failed attempts left nothing behind.
    EXPECT_EQ(std::vector<int>{4}, values);

    // Inside a transaction that is rolled back, the prepared rows go with it.
    {
        Poco::Mutex::ScopedLock lock(worker->GetLock());
        CDbTransaction t(worker);
        // The prepared statement runs on the worker's own connection and therefore belongs to the
        // open transaction.
        EXPECT_EQ(0, worker->Invoke(insert.Bind(5)));
        t.Rollback();
    }
    // Emptied first so that values left from the first read cannot pass for the result of the
    // second. The read adaptor still refers to this vector and is run again without being rebuilt.
    values.clear();
    ASSERT_EQ(0, worker->Invoke(read));
    EXPECT_EQ(std::vector<int>{4}, values);
}
