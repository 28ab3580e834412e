/*
 * Checks both directions between a persistent object and a table row: building an insert statement
 * from the object's columns, and filling the object from the current row of a result set. CScore
 * stands in as the object; it lists its columns, records the order in which they are set and
 * answers with codes chosen by the test. That makes visible which columns the mapper visits and
 * where it stops. The type and code tests need no database, while the others open a new SQLite
 * file once the connector is registered.
 */
#include <gtest/gtest.h>

#include <Poco/Data/RecordSet.h>
#include "DIDoruduzorOru/DBModules/CDbWorker.h"
#include <Poco/Data/Session.h>

#include "DIDoruduzorOru/common/dbbinder/CDataType.h"
#include "DIDoruduzorOru/common/dbbinder/CFieldMapper.h"
#include "DIDoruduzorOru/common/dbbinder/CIgnoreCaseLess.h"
#include "DIDoruduzorOru/common/dbbinder/CStatementFactory.h"
#include "DIDoruduzorOru/common/dbbinder/TColumn.h"
#include "tests/data/TempDir.h"

using namespace DIDoruduzorOru::common::dbbinder;
using Poco::Data::Keywords::now;

namespace {

class CScore : public CObjectPersistent
{
public:
    // The order here is the order of the columns in the insert text and of the mapper's walk. The
    // first three columns are required when a row is read.
    CScore()
    {
        m_columns.push_back(new TColumn<CScore, int>("id", &CScore::id));
        m_columns.push_back(new TColumn<CScore, std::string>("name", &CScore::name));
        // A shared pointer makes the column nullable: while it is null, the insert leaves the
        // column out.
        m_columns.push_back(new TColumn<CScore, Poco::SharedPtr<double>>("score", &CScore::score));
        // The last argument marks the column as omittable. It is not written by inserts, even when
        // it has a value, and may be absent from a select.
        m_columns.push_back(new TColumn<CScore, std::string>("note", &CScore::note, true));
    }
    const ColumnList& GetColumns() const override { return m_columns; }
    std::string GetTableName() const override { return table; }
    // The name is recorded before the conversion, so a column whose value fails to convert still
    // shows up in seen. Columns without an entry in answers return 0.
    int SetColumnValue(const std::string& column, const Poco::DynamicAny& value) override
    {
        seen.push_back(column);
        if (column == "id")
            id = value.convert<int>();
        else if (column == "name")
            name = value.convert<std::string>();
        else if (column == "score" && !value.isEmpty())
            score = new double(value.convert<double>());
        else if (column == "note")
            note = value.convert<std::string>();
        auto it = answers.find(column);
        return it == answers.end() ? 0 : it->second;
    }

    int id = 0;
    std::string name;
    Poco::SharedPtr<double> score;
    std::string note;
    // A field rather than a constant, so that a test can supply a malformed table name.
    std::string table = "scores";
    // Maps a column name to the code SetColumnValue returns for it, which lets a test imitate a
    // refusal at a chosen column.
    std::map<std::string, int> answers;
    std::vector<std::string> seen;

private:
    ColumnList m_columns;
};

class DbBinderTest : public ::testing::Test
{
protected:
    // The "SQLite" key is only known to Poco after the connector is registered, so this must come
    // before the session.
    void SetUp() override
    {
        DIDoruduzorOru::DBModules::CDbWorker::RegisterConnector();
        session.reset(new Poco::Data::Session("SQLite", dir.file("binder.db")));
        *session << "CREATE TABLE scores (id INTEGER, name TEXT, score REAL, note TEXT)", now;
    }
    void TearDown() override
    {
        // Closes the database before the directory holding its file is removed with the fixture.
        session.reset();
    }
    datatest::TempDir dir;
    std::unique_ptr<Poco::Data::Session> session;
};

} // namespace

// A shared pointer has the same type code as the value it points to and differs only in being
// nullable, as int and its pointer both give 0.
TEST(DbBinderTypesTest, TypeCodesNullabilityAndOrdering)
{
    struct Case
    {
        CDataType type;
        int code;
        bool nullable;
    } cases[] = {
        {CDataType(int()), 0, false},
        {CDataType(float()), 1, false},
        {CDataType(double()), 2, false},
        {CDataType(std::string()), 3, false},
        {CDataType(0LL), 5, false},
        {CDataType(false), 6, false},
        {CDataType(Poco::SharedPtr<int>()), 0, true},
        {CDataType(Poco::SharedPtr<float>()), 1, true},
        {CDataType(Poco::SharedPtr<double>()), 2, true},
        {CDataType(Poco::SharedPtr<long long>()), 5, true},
        {CDataType(Poco::SharedPtr<bool>()), 6, true},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.code, c.type.GetDataType());
        EXPECT_EQ(c.nullable, c.type.IsNullable()) << c.code;
    }

    CIgnoreCaseLess less;
    EXPECT_TRUE(less("abc", "ABD"));
    // Names equal but for case must be less in neither direction, or an ordered map would hold
    // them as two keys.
    EXPECT_FALSE(less("ABC", "abc"));
    EXPECT_FALSE(less("abc", "ABC"));
    // Compared byte by byte, 0x84 is below 0xA4 and this would be true, so folding only ASCII
    // letters is not enough.
    EXPECT_FALSE(less("\xC3\x84x", "\xC3\xA4x")); // "Äx" and "äx" are the same name
}

// A negative current code stays, so 7 after -3 gives -3. Otherwise a non-zero new code replaces
// the current one, as 9 replaces 4, and a zero changes nothing.
TEST(DbBinderTypesTest, CodesMergeByTheDecidingRule)
{
    struct Case
    {
        int newCode;
        int current;
        int merged;
    } cases[] = {{5, 0, 5}, {-1, 0, -1}, {0, 0, 0}, {7, -3, -3}, {0, 4, 4}, {-2, 4, -2}, {9, 4, 9}};
    for (const Case& c : cases)
        EXPECT_EQ(c.merged, CFieldMapper::GetFinalReturnCode(c.newCode, c.current)) << c.newCode << "," << c.current;
}

// The statement text holds placeholders and the values travel separately, so quotes in a name
// cannot end the SQL. Score is null and note is omittable, so neither appears for the first row.
TEST_F(DbBinderTest, InsertLeavesOutOmittableAndNullColumnsAndBindsValues)
{
    CScore row;
    row.id = 1;
    row.name = "x'); DROP TABLE scores; --";
    row.note = "never inserted";
    Poco::Data::Statement insert = CStatementFactory::CreateInsertStatement(row, *session);
    EXPECT_EQ("Insert into scores(id,name) values (:id,:name)", insert.toString());
    row.name = "changed after building"; // the statement holds its own copy
    // Building only prepares the statement; the row is written here, with the name as it was at
    // building time.
    insert.execute();

    CScore withScore;
    withScore.id = 2;
    withScore.score = new double(2.5);
    Poco::Data::Statement second = CStatementFactory::CreateInsertStatement(withScore, *session);
    EXPECT_EQ("Insert into scores(id,name,score) values (:id,:name,:score)", second.toString());
    second.execute();

    std::string name;
    int count = 0;
    *session << "SELECT name FROM scores WHERE id = 1", Poco::Data::Keywords::into(name), now;
    *session << "SELECT count(*) FROM scores WHERE note IS NULL", Poco::Data::Keywords::into(count), now;
    EXPECT_EQ("x'); DROP TABLE scores; --", name);
    // Both rows have a NULL note, although the first object had one set.
    EXPECT_EQ(2, count);

    CScore badTable;
    badTable.table = "scores; DROP TABLE scores";
    // A table name cannot be bound and becomes part of the SQL text, so it is checked and refused
    // before a statement exists.
    EXPECT_THROW(CStatementFactory::CreateInsertStatement(badTable, *session), Poco::InvalidArgumentException);
}

// The walk follows the object's column list and merges the codes as it goes. A negative code ends
// it: when name answers -4, score is never reached and its 3 has no effect.
TEST_F(DbBinderTest, MapperFillsFromTheCurrentRowAndStopsAtAFailure)
{
    *session << "INSERT INTO scores VALUES (3, 'three', 1.5, 'n')", now;
    struct Case
    {
        const char* name;
        const char* select;
        // Codes the row object returns by column. With 2 for id and 3 for score the walk finishes
        // and the result is 3.
        std::map<std::string, int> answers;
        int code;
        // The columns expected to be set, in order. When the required name is missing, only id is
        // listed although the select also has score, because the walk ends at name with -7005.
        std::vector<std::string> seen;
    } cases[] = {
        {"all columns", "SELECT id, name, score, note FROM scores", {}, 0, {"id", "name", "score", "note"}},
        {"omittable column absent", "SELECT id, NAME, score FROM scores", {}, 0, {"id", "name", "score"}},
        {"positive codes, last wins", "SELECT * FROM scores", {{"id", 2}, {"score", 3}}, 3, {"id", "name", "score", "note"}},
        {"negative stops the walk", "SELECT * FROM scores", {{"name", -4}, {"score", 3}}, -4, {"id", "name"}},
        {"required column absent", "SELECT id, score FROM scores", {}, -7005, {"id"}},
        {"value that does not convert", "SELECT name AS id, name, score FROM scores", {}, -7000, {"id"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Poco::Data::Statement select(*session);
        select << c.select, now;
        Poco::Data::RecordSet rs(select);
        // Map reads the row the result set stands on, so a row must be selected first.
        ASSERT_TRUE(rs.moveFirst());
        CScore row;
        row.answers = c.answers;
        CFieldMapper mapper;
        EXPECT_EQ(c.code, mapper.Map(rs, row));
        EXPECT_EQ(c.seen, row.seen);
        // A walk that stopped early leaves later fields at their defaults, so the values are
        // compared only for code 0.
        if (c.code == 0)
        {
            EXPECT_EQ(3, row.id);
            EXPECT_EQ("three", row.name);
            ASSERT_FALSE(row.score.isNull());
            EXPECT_EQ(1.5, *row.score);
            // The column object also keeps the value it read last, apart from the field of the
            // row.
            EXPECT_EQ("three", row.GetColumns()[1]->GetLastValue().convert<std::string>());
        }
    }
}
