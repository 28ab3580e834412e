/*
 * Checks how JSON is mapped onto record fields. Each case parses a text, hands it to Map on a
 * fresh record, then compares the result code and the fields. The cases go from single values
 * through arrays and child records to an array at the root and a key registered twice. They also
 * fix what a failure leaves behind: attributes are applied in key order, the first failure ends
 * the walk, and values stored before it stay.
 */
#include <gtest/gtest.h>

#include <sstream>

#include <Poco/AutoPtr.h>
#include <Poco/RefCountedObject.h>
#include <json/json.h>

#include "DIDoruduzorOru/common/CJsonObject.h"
#include "tests/data/JsonTestRecords.h"

using namespace DIDoruduzorOru::common;
using datatest::CCountedCard;
using datatest::CKitchenSink;
using datatest::CCard;

namespace {

// ADD_FAILURE is used because the fatal gtest macros cannot be used in a function that returns a
// value. After a parse error the test is marked failed but goes on with whatever was parsed.
Json::Value Parse(const std::string& text)
{
    Json::Value v;
    Json::CharReaderBuilder b;
    std::string errs;
    std::istringstream in(text);
    if (!Json::parseFromStream(b, in, &v, &errs))
        ADD_FAILURE() << "bad test JSON: " << text << ": " << errs;
    return v;
}

// Failure messages start with this text; what follows may differ, so most checks compare only the
// start.
const char* kPrefix = "Invalid Server Response. Exception: ";

} // namespace

// One row per (member, JSON value): the code Map gives and the field's text afterwards.
TEST(JsonBindingTest, ScalarExtractionRules)
{
    // Never mapped, so it supplies the text an untouched field must still have.
    CKitchenSink defaults;
    // Integer targets cut fractions toward zero, so 3.9 gives 3 and -3.9 gives -3. For "ll" a real
    // number passes only within a 32-bit range: 4294967294.5 is taken, 4294967295.5 and 1e10 are
    // refused, while the whole number 123456789012 is fine. Numeric strings are accepted for the
    // two 64-bit fields only. For "b", strings, arrays and objects count as true when they are not
    // empty.
    struct Case
    {
        const char* key;
        const char* value;
        bool ok;
        std::string expected; // field text after the mapping; "" means "unchanged"
    } cases[] = {
        // 64-bit values arrive as numbers or numeric strings.
        {"ll", "123456789012", true, "123456789012"},
        {"ll", "\"123456789012\"", true, "123456789012"},
        {"ll", "\"-9223372036854775808\"", true, "-9223372036854775808"},
        {"ll", "\"12ab\"", false, ""},
        {"ll", "\"\"", false, ""},
        {"ll", "9223372036854775808", false, ""},
        {"ll", "3.9", true, "3"},
        {"ll", "-3.9", true, "-3"},
        {"ll", "4294967294.5", true, "4294967294"},
        {"ll", "4294967295.5", false, ""},
        {"ll", "-2147483648.5", false, ""},
        {"ll", "1e10", false, ""},
        {"ll", "true", true, "1"},
        {"ll", "[1]", false, ""},
        {"ll", "{}", false, ""},
        {"ull", "18446744073709551615", true, "18446744073709551615"},
        {"ull", "\"18446744073709551615\"", true, "18446744073709551615"},
        {"ull", "-1", false, ""},
        {"ull", "-0.5", false, ""},
        {"ull", "2.5", true, "2"},
        {"ull", "\"x\"", false, ""},
        // Other numbers must be JSON numbers or booleans.
        {"i", "5", true, "5"},
        {"i", "\"5\"", false, ""},
        {"i", "2147483647", true, "2147483647"},
        {"i", "-2147483648", true, "-2147483648"},
        {"i", "2147483648", false, ""},
        {"i", "3.9", true, "3"},
        {"i", "-3.9", true, "-3"},
        {"i", "true", true, "1"},
        {"i", "[1]", false, ""},
        {"u", "4294967295", true, "4294967295"},
        {"u", "-1", false, ""},
        {"u", "\"1\"", false, ""},
        {"f", "1.5", true, "1.5"},
        {"f", "\"1.5\"", false, ""},
        {"d", "2", true, "2"},
        {"d", "false", true, "0"},
        {"d", "\"2\"", false, ""},
        {"s", "\"abc\"", true, "abc"},
        {"s", "true", true, "true"},
        {"s", "false", true, "false"},
        {"s", "5", false, ""},
        {"s", "[]", false, ""},
        {"s", "{}", false, ""},
        {"b", "0", true, "0"},
        {"b", "2", true, "1"},
        {"b", "0.0", true, "0"},
        {"b", "\"\"", true, "0"},
        {"b", "\"x\"", true, "1"},
        {"b", "[]", true, "0"},
        {"b", "[0]", true, "1"},
        {"b", "{}", true, "0"},
        // null and absent keys leave the field alone.
        {"i", "null", true, ""},
        {"s", "null", true, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value);
        CKitchenSink rec;
        // The value is pasted in as raw JSON, so rows meant as strings bring their own quotes.
        CResult r = rec.Map(Parse(std::string("{\"") + c.key + "\":" + c.value + "}"));
        if (c.ok)
        {
            EXPECT_EQ(0, r.GetFinalReturnCode()) << r.ToString();
            // Success adds no item to the result list; code 0 and an empty list belong together.
            EXPECT_TRUE(r.GetResultList().empty());
        }
        else
        {
            EXPECT_EQ(JSON_MAP_INVALID_SERVER_RESPONSE, r.GetFinalReturnCode());
            ASSERT_EQ(1u, r.GetResultList().size());
            // rfind with position 0 can match only at the very start, so a return of 0 means the
            // message begins with the prefix.
            EXPECT_EQ(0u, r.GetFinalResult().GetMessage().rfind(kPrefix, 0)) << r.GetFinalResult().GetMessage();
        }
        // Failing rows leave the expected text empty too, so this also proves that a refused value
        // never reached the field.
        const std::string expected = c.expected.empty() ? defaults.FieldText(c.key) : c.expected;
        EXPECT_EQ(expected, rec.FieldText(c.key));
    }
}

TEST(JsonBindingTest, EmptyObjectAndNonObjects)
{
    CKitchenSink defaults;
    // A null root counts as an object without members and succeeds, and unknown keys are ignored.
    // An array, a string or a number at the root is a failure.
    struct Case
    {
        const char* json;
        int code;
    } cases[] = {
        {"{}", 0},
        {"null", 0},
        {"{\"unknown\": 1}", 0},
        {"[1, 2]", JSON_MAP_INVALID_SERVER_RESPONSE},
        {"\"text\"", JSON_MAP_INVALID_SERVER_RESPONSE},
        {"7", JSON_MAP_INVALID_SERVER_RESPONSE},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.json);
        CKitchenSink rec;
        CResult r = rec.Map(Parse(c.json));
        EXPECT_EQ(c.code, r.GetFinalReturnCode());
        if (c.code == 0)
        {
            EXPECT_TRUE(r.GetResultList().empty());
            // Dump covers the scalars, the total of array elements and the child, so a stray write
            // to one of the scalars shows up here.
            EXPECT_EQ(defaults.Dump(), rec.Dump());
        }
    }
}

TEST(JsonBindingTest, AttributesApplyInKeyOrderWhateverTheRegistrationOrder)
{
    datatest::COrderRecord rec; // registers "b" before "a"
    // Both the registration and the JSON text put "b" first, yet "a" is applied first: the sorted
    // key decides.
    EXPECT_EQ(0, rec.Map(Parse(R"({"b": 2, "a": 1})")).GetFinalReturnCode());
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), rec.order);

    // The first failing attribute stops the walk: "b" sorts after "a" and is not applied.
    datatest::COrderRecord failing;
    CResult r = failing.Map(Parse(R"({"a": "x", "b": 2})"));
    EXPECT_EQ(JSON_MAP_INVALID_SERVER_RESPONSE, r.GetFinalReturnCode());
    // "a" is refused because its setter needs an int, and "b" is never reached, so neither setter
    // has run.
    EXPECT_TRUE(failing.order.empty());
}

TEST(JsonBindingTest, ScalarArraysSkipNullsAndFailOnABadElement)
{
    // Elements are handed over one at a time, with no rollback: [1, "2", 3] stores 1, fails at the
    // string and never reaches 3. A null element is skipped without a placeholder, so [1, null, 3]
    // gives two entries.
    struct Case
    {
        const char* json;
        int code;
        std::vector<int> ints;
    } cases[] = {
        {R"({"ints": [1, null, 3]})", 0, {1, 3}},
        {R"({"ints": []})", 0, {}},
        {R"({"ints": null})", 0, {}},
        {R"({"ints": [1, "2", 3]})", JSON_MAP_INVALID_SERVER_RESPONSE, {1}},
        {R"({"ints": {"x": 1}})", JSON_MAP_INVALID_SERVER_RESPONSE, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.json);
        CKitchenSink rec;
        EXPECT_EQ(c.code, rec.Map(Parse(c.json)).GetFinalReturnCode());
        EXPECT_EQ(c.ints, rec.ints);
    }
}

TEST(JsonBindingTest, RecordArraysKeepElementsBeforeAFailureAndStopTheWalk)
{
    // "cards" sorts before "child", "i" and "s": those are not applied once the third card fails.
    CKitchenSink rec;
    CResult r = rec.Map(Parse(R"({"cards": [{"v": 1}, {"v": 2}, {"v": "bad"}, {"v": 4}],
                                   "i": 9, "s": "later", "child": {"v": 5}})"));
    EXPECT_EQ(JSON_MAP_INVALID_SERVER_RESPONSE, r.GetFinalReturnCode());
    // A failure inside an element reaches the outer record as the bare word after the prefix,
    // without the element's own details.
    EXPECT_EQ(std::string(kPrefix) + "Exception", r.GetFinalResult().GetMessage());
    // The third card failed and was not added, and the fourth was never built.
    ASSERT_EQ(2u, rec.cards.size());
    EXPECT_EQ(1, rec.cards[0]->v);
    EXPECT_EQ(2, rec.cards[1]->v);
    CKitchenSink defaults;
    EXPECT_EQ(defaults.FieldText("i"), rec.FieldText("i"));
    EXPECT_EQ(defaults.FieldText("s"), rec.FieldText("s"));
    EXPECT_TRUE(rec.child.isNull());

    // The same keys with good values: "cards" is held by shared pointers and "counted" by
    // reference-counted ones, and both kinds of factory must work.
    CKitchenSink good;
    r = good.Map(Parse(R"({"cards": [{"v": 1}, {"v": 2}], "counted": [{"v": 7}], "child": {"v": 5}})"));
    EXPECT_EQ(0, r.GetFinalReturnCode()) << r.ToString();
    ASSERT_EQ(2u, good.cards.size());
    ASSERT_EQ(1u, good.counted.size());
    EXPECT_EQ(7, good.counted[0]->v);
    ASSERT_FALSE(good.child.isNull());
    EXPECT_EQ(5, good.child->v);
}

TEST(JsonBindingTest, ChildFailuresBecomeTheParentsFailure)
{
    // Whatever goes wrong in a child, the parent reports its own single code. A null child is no
    // failure, while a factory that returns null is one.
    struct Case
    {
        const char* name;
        const char* json;
        int code;
    } cases[] = {
        {"child with a bad member", R"({"child": {"v": "x"}})", JSON_MAP_INVALID_SERVER_RESPONSE},
        {"child that is not an object", R"({"child": [1]})", JSON_MAP_INVALID_SERVER_RESPONSE},
        {"child whose PostMap refuses", R"({"child": {"v": -1}})", JSON_MAP_INVALID_SERVER_RESPONSE},
        {"child null", R"({"child": null})", 0},
        {"array element PostMap refuses", R"({"cards": [{"v": -1}]})", JSON_MAP_INVALID_SERVER_RESPONSE},
        {"array that is an object", R"({"cards": {"v": 1}})", JSON_MAP_INVALID_SERVER_RESPONSE},
        {"factory gives null", R"({"nullchild": {"v": 1}})", JSON_MAP_INVALID_SERVER_RESPONSE},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CKitchenSink rec;
        CResult r = rec.Map(Parse(c.json));
        EXPECT_EQ(c.code, r.GetFinalReturnCode()) << r.ToString();
        if (c.code == 0)
        {
            // A null value must not leave an empty card behind; the pointer stays unset.
            EXPECT_TRUE(rec.child.isNull());
        }
    }

    // The child's own result carries its PostMap item; the parent sees only -14313.
    CCard card;
    CResult own = card.Map(Parse(R"({"v": -1})"));
    EXPECT_EQ(-3, own.GetFinalReturnCode());
    // One result item prints as name, code and message joined by "&" and ended by a carriage
    // return and line feed.
    EXPECT_EQ("card&-3&negative card\r\n", own.ToString());
}

TEST(JsonBindingTest, UnnamedArrayMapsTheRecordsOwnJson)
{
    datatest::CCardList list;
    // The root here is the array itself, with no key around it.
    EXPECT_EQ(0, list.Map(Parse(R"([{"v": 1}, {"v": 2}, {"v": 3}])")).GetFinalReturnCode());
    ASSERT_EQ(3u, list.cards.size());
    EXPECT_EQ(3, list.cards[2]->v);

    datatest::CCardList bad;
    EXPECT_EQ(JSON_MAP_INVALID_SERVER_RESPONSE, bad.Map(Parse(R"([{"v": 1}, 5])")).GetFinalReturnCode());
    // The number 5 is not an object, so mapping stops there; the card before it is kept.
    EXPECT_EQ(1u, bad.cards.size());
}

TEST(JsonBindingTest, RegisteringAKeyAgainReplacesTheAttribute)
{
    datatest::CReRegistered rec;
    EXPECT_EQ(0, rec.Map(Parse(R"({"x": 4})")).GetFinalReturnCode());
    // Still at its default, which shows that the first setter was replaced and not merely run
    // before the second.
    EXPECT_EQ(0, rec.first);
    EXPECT_EQ(4, rec.second);
}
