// Request fields, checksum and reply parsing of the envelope.
#include "ProtoSupport.h"
#include "QVTemplate/server/CQVServerData.h"
#include "SecretScan.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

using QVTemplate::server::CQVServerData;
using QVTemplate::server::CQVServerDataAction;
using QVTemplate::server::CQVServerDataGetInfo;

namespace {

// The ordered map matters: it iterates by key, which is the order the checksum and the whole-map
// comparisons below rely on.
typedef std::map<std::string, std::string> Fields;

// An action whose request is whatever the test puts in, and which records what it was handed.
class ScriptedAction : public CQVServerDataAction
{
public:
    // throwInPopulate makes PopulateRequest fail only after it has written its fields, so the
    // envelope is left with a half-filled request to deal with.
    explicit ScriptedAction(Json::Value members, bool throwInPopulate = false)
        : CQVServerDataAction("user", "probe"), m_members(std::move(members)), m_bThrow(throwInPopulate)
    {
    }
    // The command goes in first and the scripted members after it, so a member named like one of
    // the command's fields would overwrite that field.
    void PopulateRequest(Json::Value& request) override
    {
        WriteCommand(request);
        for (const std::string& n : m_members.getMemberNames())
            request[n] = m_members[n];
        if (m_bThrow)
            throw std::runtime_error("record failed");
    }
    // Both reply hooks only count their calls and report success. A count of 1 here and 0 in the
    // error hook therefore shows which way the envelope sent the reply.
    bool ProcessResponse(Json::Value& response) override
    {
        ++m_iOk;
        m_lastReply = response;
        return true;
    }
    bool ProcessErrorResponse(Json::Value& /*response*/) override
    {
        ++m_iError;
        return true;
    }
    int m_iOk = 0;
    int m_iError = 0;
    Json::Value m_lastReply;

private:
    Json::Value m_members;
    bool m_bThrow;
};

// A query whose name and parameters come from the test. It counts its calls and keeps the reply
// before it throws, so a query that ran and failed can be told from one that was not reached.
class ScriptedQuery : public CQVServerDataGetInfo
{
public:
    ScriptedQuery(std::string name, Json::Value params, bool throwInReply = false)
        : m_strName(std::move(name)), m_params(std::move(params)), m_bThrow(throwInReply)
    {
    }
    std::string GetName() const override { return m_strName; }
    // Each query writes under its own name in the getinfo object they share, so queries with
    // different names do not disturb each other.
    void PopulateRequest(Json::Value& getinfo) override { getinfo[m_strName] = m_params; }
    bool ProcessResponse(Json::Value& reply) override
    {
        ++m_iCalls;
        m_reply = reply;
        if (m_bThrow)
            throw std::runtime_error("query failed");
        return true;
    }
    int m_iCalls = 0;
    Json::Value m_reply;

private:
    std::string m_strName;
    Json::Value m_params;
    bool m_bThrow;
};

// Runs the flattening step alone on a throwaway envelope. PreProcessAction takes a mutable
// reference, hence the copy; the map is returned by value because the envelope is released on
// return.
Fields FlattenMembers(const Json::Value& members)
{
    Poco::AutoPtr<CQVServerData> envelope(new CQVServerData());
    Json::Value copy = members;
    envelope->PreProcessAction(copy);
    return envelope->GetRequestMap();
}

// Kept without braces so that Reply can splice it into an object. The values all differ, so a
// getter that reads the wrong member is caught: data_ver must come back as 3.
const char* kCommonOk = R"("srv_ver":1,"med_ver":2,"data_ver":3,"item_ver":4,"srv_ts":1700000000)";

// The comma is unconditional, so members must name at least one member: "suc":1 gives
// {"suc":1,"srv_ver":1,...}, while an empty string would give an object that starts with a comma
// and does not parse.
std::string Reply(const std::string& members)
{
    return std::string("{") + members + "," + kCommonOk + "}";
}

} // namespace

// The expected sums are literals, so a change in how fields are joined or summed fails here. The
// second row lists c before a and b, but the map hands them over as a, b, c.
TEST(EnvelopeChecksum, CrcOfJoinedFieldsInKeyOrder)
{
    struct Case
    {
        Fields fields;
        std::string cs;
    } cases[] = {
        {{{"token", ""}}, "993951001"},
        {{{"c", "x y"}, {"a", "1"}, {"b", ""}}, "3991244400"},
        {{{"token", "t0k"}, {"getinfo", "{\"user_friend_cnt\":[]}\n"}}, "3573858558"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CQVServerData::GetCheckSum(c.fields), c.cs);
}

// Whole maps are compared, so a member that must not be sent has to be absent, not blank: s_empty
// gives a field with empty text, while null, object and array members give no field.
TEST(EnvelopeFlattening, EachJsonTypeBecomesItsFieldText)
{
    Json::Value m(Json::objectValue);
    m["b_true"] = true;
    m["b_false"] = false;
    // This value and i_max have no exact double. Text made by way of one would end in 616 instead
    // of 615, and in 808 instead of 807.
    m["u_big"] = Json::UInt64(std::numeric_limits<unsigned long long>::max());
    m["i_neg"] = Json::Int64(-9000000000LL);
    m["i_max"] = Json::Int64(std::numeric_limits<long long>::max());
    m["r_half"] = 2.5;
    // One million needs seven digits, one more than the default precision of six in stream and %g
    // output, so the expected text is 1e+06.
    m["r_million"] = 1000000.0;
    m["s_plain"] = "a b&c=d";
    // The length of 5 is given because a plain literal would stop at the NUL. The field text keeps
    // only what stands before it, ab.
    m["s_nul"] = std::string("ab\0cd", 5);
    m["s_empty"] = "";
    m["n_null"] = Json::Value();
    m["o_obj"] = Json::Value(Json::objectValue);
    m["a_arr"] = Json::Value(Json::arrayValue);
    // The array gets an element so that its absence from the fields cannot be put down to its
    // being empty.
    m["a_arr"].append(1);

    const Fields expected = {
        {"b_true", "1"},           {"b_false", "0"},
        {"u_big", "18446744073709551615"},
        {"i_neg", "-9000000000"},  {"i_max", "9223372036854775807"},
        {"r_half", "2.5"},         {"r_million", "1e+06"},
        {"s_plain", "a b&c=d"},    {"s_nul", "ab"},
        {"s_empty", ""},
    };
    EXPECT_EQ(FlattenMembers(m), expected);
}

// Queries are filed under GetName, so two with one name compete for a single slot. The later one
// takes it, which the pointer comparison proves.
TEST(EnvelopeGetInfo, RepeatedNameKeepsTheSecondQuery)
{
    Poco::AutoPtr<CQVServerData> envelope(new CQVServerData());
    Poco::SharedPtr<CQVServerDataGetInfo> first(new ScriptedQuery("user_info", Json::Value(Json::arrayValue)));
    Poco::SharedPtr<CQVServerDataGetInfo> second(new ScriptedQuery("user_info", Json::Value(Json::objectValue)));
    envelope->AddGetInfo(first);
    envelope->AddGetInfo(second);
    ASSERT_EQ(envelope->GetGetInfoMap().size(), 1u);
    EXPECT_EQ(envelope->GetGetInfoMap()["user_info"].get(), second.get());
}

namespace {

// One reply body and its outcome. parsed is what ProcessResponse returns and suc what the envelope
// reports; they can differ, as [1,2] parses without being a success. The counts are calls to the
// action's success hook, its error hook and the query.
struct ReplyCase
{
    const char* name;
    std::string body;
    bool parsed;
    bool suc;
    std::string salt;
    int actionOk;
    int actionError;
    int queryCalls;
};

} // namespace

// A non-empty salt silences the action and the query even when suc is 1. Otherwise suc picks the
// action's hook, and the query runs whatever suc says, provided getinfo is an object with a
// non-null q. A body that does not parse reaches nobody, while [1,2] parses, lacks suc and goes to
// the error hook.
TEST(EnvelopeReply, CommonMembersDecideWhoSeesTheReply)
{
    const ReplyCase cases[] = {
        {"success", Reply(R"("suc":1,"salt":"","getinfo":{"q":{"a":1}})"), true, true, "", 1, 0, 1},
        {"salt refuses everything", Reply(R"("suc":1,"salt":"x","getinfo":{"q":{"a":1}})"), true, true, "x", 0, 0, 0},
        {"failure still fills queries",
         Reply(R"("suc":0,"err_msg":"no","err_code":7,"err_msg_var":[],"getinfo":{"q":{}})"), true, false, "", 0, 1, 1},
        {"missing getinfo", Reply(R"("suc":1)"), true, true, "", 1, 0, 0},
        {"getinfo not an object", Reply(R"("suc":1,"getinfo":[1])"), true, true, "", 1, 0, 0},
        {"query member null", Reply(R"("suc":1,"getinfo":{"q":null})"), true, true, "", 1, 0, 0},
        {"query member missing", Reply(R"("suc":1,"getinfo":{"other":{}})"), true, true, "", 1, 0, 0},
        {"not JSON", "<html>502 Bad Gateway</html>", false, false, "", 0, 0, 0},
        {"JSON but not an object", "[1,2]", true, false, "", 0, 1, 0},
        {"comments allowed", "/* c */" + Reply(R"("suc":1)"), true, true, "", 1, 0, 0},
    };
    for (const ReplyCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Poco::AutoPtr<CQVServerData> envelope(new CQVServerData());
        // The raw pointer is kept only to read the counters. The shared pointer given to the
        // envelope owns the action, so it must not be deleted here or used after this loop pass.
        ScriptedAction* action = new ScriptedAction(Json::Value(Json::objectValue));
        envelope->SetAction(Poco::SharedPtr<CQVServerDataAction>(action));
        ScriptedQuery* query = new ScriptedQuery("q", Json::Value(Json::arrayValue));
        Poco::SharedPtr<CQVServerDataGetInfo> q(query);
        envelope->AddGetInfo(q);

        EXPECT_EQ(envelope->ProcessResponse(c.body), c.parsed);
        EXPECT_EQ(envelope->GetSuc(), c.suc);
        EXPECT_EQ(envelope->GetSalt(), c.salt);
        EXPECT_EQ(action->m_iOk, c.actionOk);
        EXPECT_EQ(action->m_iError, c.actionError);
        EXPECT_EQ(query->m_iCalls, c.queryCalls);
    }
}

// The envelope and the action must report the same failure. In err_msg_var only string values are
// kept: a arrives as "1", while b, a number, is left out.
TEST(EnvelopeReply, ErrorMembersReachTheAction)
{
    Poco::AutoPtr<CQVServerData> envelope(new CQVServerData());
    ScriptedAction* action = new ScriptedAction(Json::Value(Json::objectValue));
    envelope->SetAction(Poco::SharedPtr<CQVServerDataAction>(action));
    envelope->ProcessResponse(
        Reply(R"("suc":0,"err_msg":"busy","err_code":12,"err_msid":40,"retry_sec":1.5,"err_msg_var":{"a":"1","b":2},"i18n_ver":{"en":3})"));
    EXPECT_FALSE(envelope->GetSuc());
    EXPECT_EQ(envelope->GetErrMsg(), "busy");
    EXPECT_EQ(envelope->GetErrorCode(), 12);
    EXPECT_EQ(envelope->GetErrMsid(), 40);
    EXPECT_FLOAT_EQ(envelope->GetRetrySec(), 1.5f);
    EXPECT_EQ(envelope->GetErrMsgVar(), (std::map<std::string, std::string>{{"a", "1"}}));
    EXPECT_EQ(envelope->GetI18nVer(), (std::map<std::string, int>{{"en", 3}}));
    EXPECT_EQ(envelope->GetDataVer(), 3);
    EXPECT_EQ(envelope->GetSrvTs(), 1700000000);
    EXPECT_FALSE(action->GetSuc());
    EXPECT_EQ(action->GetErrMsg(), "busy");
    EXPECT_EQ(action->GetErrMsid(), 40);
}

// Query a counts its call and then throws, so b is not reached. The exception stays inside
// ProcessResponse, which still returns true, and suc remains what the reply said.
TEST(EnvelopeReply, ThrowingQueryEndsParsingButCountsAsParsed)
{
    Poco::AutoPtr<CQVServerData> envelope(new CQVServerData());
    ScriptedQuery* a = new ScriptedQuery("a", Json::Value(Json::arrayValue), true);
    ScriptedQuery* b = new ScriptedQuery("b", Json::Value(Json::arrayValue));
    Poco::SharedPtr<CQVServerDataGetInfo> qa(a), qb(b);
    envelope->AddGetInfo(qa);
    envelope->AddGetInfo(qb);
    EXPECT_TRUE(envelope->ProcessResponse(Reply(R"("suc":1,"getinfo":{"a":{},"b":{}})")));
    EXPECT_EQ(a->m_iCalls, 1);
    EXPECT_EQ(b->m_iCalls, 0);
    EXPECT_TRUE(envelope->GetSuc());
}

namespace {

// Returns a copy of the fields, so a test can edit them or compare them with a later build without
// touching the envelope's own map.
Fields Build(CQVServerData& envelope)
{
    envelope.ProcessRequest();
    return envelope.GetRequestMap();
}

} // namespace

TEST(EnvelopeRequest, TokenGetinfoAndChecksumFields)
{
    // The token store lasts for the whole process, so a token set by an earlier test would still
    // be there without this.
    prototest::SetStoredToken("");
    {
        Poco::AutoPtr<CQVServerData> empty(new CQVServerData());
        // The sum equals that of a lone empty token in CrcOfJoinedFieldsInKeyOrder, so cs is
        // worked out from the other fields only.
        EXPECT_EQ(Build(*empty), (Fields{{"cs", "993951001"}, {"token", ""}}));
    }

    const std::string token = "tok-0123456789abcdef";
    prototest::RegisterSecret(token);
    prototest::SetStoredToken(token);
    Poco::AutoPtr<CQVServerData> envelope(new CQVServerData());
    Json::Value members(Json::objectValue);
    // An array is dropped by the flattening, so ids must not turn up among the fields below.
    members["ids"] = Json::Value(Json::arrayValue);
    members["ids"].append(1);
    envelope->SetAction(Poco::SharedPtr<CQVServerDataAction>(new ScriptedAction(members)));
    // Added before a_query on purpose: the getinfo text still starts with a_query, because a JSON
    // object is written in key order.
    Poco::SharedPtr<CQVServerDataGetInfo> b(new ScriptedQuery("user_friend_cnt", Json::Value(Json::arrayValue)));
    Json::Value params(Json::objectValue);
    // Too large for 32 bits, so a narrowing conversion on the way would change the digits in
    // getinfo.
    params["uid"] = Json::Int64(5000000000LL);
    Poco::SharedPtr<CQVServerDataGetInfo> a(new ScriptedQuery("a_query", params));
    envelope->AddGetInfo(b);
    envelope->AddGetInfo(a);

    Fields f = Build(*envelope);
    EXPECT_EQ(f["token"], token);
    EXPECT_EQ(f["controller"], "user");
    EXPECT_EQ(f["action"], "probe");
    EXPECT_EQ(f.count("ids"), 0u);
    // The newline that ends the JSON text is part of the field, and so of the checksum.
    EXPECT_EQ(f["getinfo"], "{\"a_query\":{\"uid\":5000000000},\"user_friend_cnt\":[]}\n");
    // cs cannot cover itself, so it is taken out of a copy before the sum is worked out again.
    Fields withoutCs = f;
    withoutCs.erase("cs");
    EXPECT_EQ(f["cs"], CQVServerData::GetCheckSum(withoutCs));
    // A rebuild must not count the previous cs into the new sum.
    EXPECT_EQ(Build(*envelope), f) << "a second build gives the same fields";
}

// The record throws after writing chip. The exception has to reach the caller and the map has to
// be empty, so that no half-written request can be posted.
TEST(EnvelopeRequest, ARecordThatThrowsLeavesNothingToSend)
{
    prototest::SetStoredToken("tok-abcdefghijkl");
    Poco::AutoPtr<CQVServerData> envelope(new CQVServerData());
    Json::Value members(Json::objectValue);
    members["chip"] = 5;
    envelope->SetAction(Poco::SharedPtr<CQVServerDataAction>(new ScriptedAction(members, true)));
    EXPECT_THROW(envelope->ProcessRequest(), std::runtime_error);
    EXPECT_TRUE(envelope->GetRequestMap().empty());
}

TEST(EnvelopeRequest, NoTokenStoreMeansNoRequest)
{
    // The store is shared by the whole process, so the current one is kept and put back at the
    // end.
    Poco::SharedPtr<QVFramework::IQVUserDefault> saved = CQVServerData::GetUserDefaultStore();
    CQVServerData::SetUserDefaultStore(Poco::SharedPtr<QVFramework::IQVUserDefault>());
    Poco::AutoPtr<CQVServerData> envelope(new CQVServerData());
    // An EXPECT lets the test run on after a failure, so the store is restored either way.
    EXPECT_THROW(envelope->ProcessRequest(), std::exception);
    CQVServerData::SetUserDefaultStore(saved);
}
