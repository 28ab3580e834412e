/*
 * Checks the typed readers that fetch one member from a JSON container and report problems through
 * a flag and a line on standard output. Small adapters turn each reader into a function returning
 * text, so one table can hold all the types. ReadWith runs such a function while standard output
 * is captured and gives back value, flag and printed text for comparison. The last test calls the
 * short forms directly to fix their defaults.
 */
#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <sstream>

#include <json/json.h>

#include "QVTemplate/utils/JsonUtil.h"

using QVTemplate::utils::JsonUtil;

namespace {

// Malformed text marks the test as failed without ending it, and the value as far as it was parsed
// is returned.
Json::Value Parse(const std::string& text)
{
    Json::Value v;
    Json::CharReaderBuilder b;
    std::string errs;
    std::istringstream in(text);
    if (!Json::parseFromStream(b, in, &v, &errs))
        ADD_FAILURE() << text << ": " << errs;
    return v;
}

// Collects what the readers write to standard output.
class StdoutCapture
{
public:
    // rdbuf installs the new buffer and returns the old one in a single call. m_buf must stay
    // declared before m_old: members are built in that order, and the buffer is needed to
    // initialise m_old.
    StdoutCapture() : m_old(std::cout.rdbuf(m_buf.rdbuf())) {}
    // The old buffer goes back while m_buf still exists; otherwise std::cout would be left writing
    // to a destroyed buffer.
    ~StdoutCapture() { std::cout.rdbuf(m_old); }
    std::string text() const { return m_buf.str(); }

private:
    std::ostringstream m_buf;
    std::streambuf* m_old;
};

struct Outcome
{
    std::string value; // the returned value as text
    bool ok;
    std::string out;   // the diagnostic lines
};

// Hides the return type of the reader behind text; the flag is passed by reference because the
// readers report through it.
typedef std::function<std::string(const Json::Value&, bool&)> Reader;

Outcome ReadWith(const Reader& read, const Json::Value& container)
{
    StdoutCapture capture;
    // Starts as true, so a false afterwards can only have been set by the reader.
    bool ok = true;
    Outcome o;
    o.value = read(container, ok);
    o.ok = ok;
    // Taken while the capture is still active; it ends when the function returns.
    o.out = capture.text();
    return o;
}

// Reads member "m" with -1 as the default, so "-1" in a table marks a value that was not read. The
// lambda copies the optional flag because the parameter is gone once the function has returned.
Reader Int(bool optional) { return [=](const Json::Value& v, bool& ok) { return std::to_string(JsonUtil::GetInt(v, "m", -1, optional, ok)); }; }
Reader Int64(bool optional) { return [=](const Json::Value& v, bool& ok) { return std::to_string(JsonUtil::GetInt64(v, "m", -1LL, optional, ok)); }; }
// Goes through a stream because std::to_string would print 1.5 as "1.500000".
Reader Float(bool optional)
{
    return [=](const Json::Value& v, bool& ok) {
        std::ostringstream s;
        s << JsonUtil::GetFloat(v, "m", -1.0f, optional, ok);
        return s.str();
    };
}
Reader String(bool optional) { return [=](const Json::Value& v, bool& ok) { return JsonUtil::GetString(v, "m", "dflt", optional, ok); }; }
// The default is a parameter here, as either of the two values could also be a real answer.
Reader Bool(bool optional, bool dflt = true)
{
    return [=](const Json::Value& v, bool& ok) { return std::string(JsonUtil::GetBool(v, "m", dflt, optional, ok) ? "true" : "false"); };
}

} // namespace

TEST(JsonUtilTest, ConversionsByKind)
{
    // A refused value gives the default, a false flag and one printed line. Integers drop the
    // fraction, and 2147483648 is one too many for int. Real numbers turn into text with six
    // significant digits, so 3.14159265 becomes "3.14159", while the integer 10000000000 keeps all
    // its digits. Strings are never parsed as numbers. The bool 2 is the odd one: it gives false
    // and prints a warning, yet the flag stays true.
    struct Case
    {
        const char* kind;
        Reader read;
        const char* member; // JSON text of member "m"
        std::string value;
        bool ok;
        std::string out;
    } cases[] = {
        {"int", Int(false), "7", "7", true, ""},
        {"int", Int(false), "3.9", "3", true, ""},
        {"int", Int(false), "-3.9", "-3", true, ""},
        {"int", Int(false), "true", "1", true, ""},
        {"int", Int(false), "-2147483648", "-2147483648", true, ""},
        {"int", Int(false), "4294967296", "-1", false, "param type error: m is not convertible to int\n"},
        {"int", Int(false), "2147483648", "-1", false, "param type error: m is not convertible to int\n"},
        {"int", Int(false), "\"42\"", "-1", false, "param type error: m is not convertible to int\n"},
        {"int", Int(false), "[1]", "-1", false, "param type error: m is not convertible to int\n"},
        {"int64", Int64(false), "10000000000", "10000000000", true, ""},
        {"int64", Int64(false), "-9223372036854775808", "-9223372036854775808", true, ""},
        {"int64", Int64(false), "9223372036854775808", "-1", false, "param type error: m is not convertible to int\n"},
        {"int64", Int64(false), "4294967295.5", "-1", false, "param type error: m is not convertible to int\n"},
        {"int64", Int64(false), "4294967294.9", "4294967294", true, ""},
        {"int64", Int64(false), "false", "0", true, ""},
        {"int64", Int64(false), "\"12\"", "-1", false, "param type error: m is not convertible to int\n"},
        {"float", Float(false), "1.5", "1.5", true, ""},
        {"float", Float(false), "2", "2", true, ""},
        {"float", Float(false), "true", "1", true, ""},
        {"float", Float(false), "\"1.5\"", "-1", false, "param type error: m is not convertible to float/real\n"},
        {"string", String(false), "\"abc\"", "abc", true, ""},
        {"string", String(false), "1.5", "1.5", true, ""},
        {"string", String(false), "0.1", "0.1", true, ""},
        {"string", String(false), "3.14159265", "3.14159", true, ""},
        {"string", String(false), "1e20", "1e+20", true, ""},
        {"string", String(false), "10000000000", "10000000000", true, ""},
        {"string", String(false), "-5", "-5", true, ""},
        {"string", String(false), "false", "false", true, ""},
        {"string", String(false), "[1]", "dflt", false, "param type error: m is not convertible to string\n"},
        {"string", String(false), "{}", "dflt", false, "param type error: m is not convertible to string\n"},
        {"bool", Bool(false), "true", "true", true, ""},
        {"bool", Bool(false), "0", "false", true, ""},
        {"bool", Bool(false), "1", "true", true, ""},
        {"bool", Bool(false), "2", "false", true, "unknown bool type value - 2 ,treated as false\n"},
        {"bool", Bool(false), "\"yes\"", "true", false, "param type error: m is not convertible to int\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.kind) + " of " + c.member);
        // The member text is raw JSON, so a string row needs its own quotes.
        Outcome o = ReadWith(c.read, Parse(std::string("{\"m\": ") + c.member + "}"));
        EXPECT_EQ(c.value, o.value);
        EXPECT_EQ(c.ok, o.ok);
        // Picks out the one kind of row whose output cannot be compared in full; the type error of
        // a bool row still goes to the exact comparison.
        if (std::string(c.kind) == "bool" && !c.out.empty() && c.out.find("unknown") != std::string::npos)
        {
            // The bool warning carries the source line: check its shape around it.
            EXPECT_EQ(0u, o.out.find("GetBool:")) << o.out;
            // The number stands between "GetBool:" and the next colon, so checking both sides
            // leaves it free to change.
            EXPECT_NE(std::string::npos, o.out.find(": " + c.out)) << o.out;
        }
        else
        {
            EXPECT_EQ(c.out, o.out);
        }
    }
}

TEST(JsonUtilTest, MissingNullAndNonObjectContainers)
{
    // Optional excuses a missing or null member only: then the default comes back, the flag stays
    // true and nothing is printed. A container that is not an object fails either way, and a null
    // container has its own message.
    struct Case
    {
        const char* name;
        Reader read;
        const char* container;
        std::string value;
        bool ok;
        std::string out;
    } cases[] = {
        {"required missing", Int(false), "{}", "-1", false, "param missing: m\n"},
        {"optional missing", Int(true), "{}", "-1", true, ""},
        {"required null", Int64(false), "{\"m\": null}", "-1", false, "param is null: m\n"},
        {"optional null", String(true), "{\"m\": null}", "dflt", true, ""},
        {"optional bool missing keeps its default", Bool(true, true), "{}", "true", true, ""},
        {"optional on an array", Int(true), "[1, 2]", "-1", false,
         "JsonUtil::static_isObject(): value.isObject() returns false\n"},
        {"required on null", Float(false), "null", "-1", false, "JsonUtil::static_isObject(): value.isNull() returns true\n"},
        {"optional on a string", String(true), "\"m\"", "dflt", false,
         "JsonUtil::static_isObject(): value.isObject() returns false\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Outcome o = ReadWith(c.read, Parse(c.container));
        EXPECT_EQ(c.value, o.value);
        EXPECT_EQ(c.ok, o.ok);
        // Compared exactly, so the optional rows also prove that nothing was printed.
        EXPECT_EQ(c.out, o.out);
    }
}

TEST(JsonUtilTest, ShortFormsUseTheirDefaultsAndOptionality)
{
    const Json::Value empty(Json::objectValue);
    // Keeps the diagnostics of the required readers out of the test's own output.
    StdoutCapture capture;
    // One flag serves all the calls below, so their order matters: each check sees what the call
    // just before it left, and the optional readers must set it back to true.
    bool ok = true;
    EXPECT_EQ(0, JsonUtil::GetInt(empty, "a", ok));
    EXPECT_FALSE(ok);
    // Passing a default does not make the member optional: 5 comes back, but the flag is still
    // false.
    EXPECT_EQ(5, JsonUtil::GetInt(empty, "a", 5, ok));
    EXPECT_FALSE(ok);
    EXPECT_EQ(6, JsonUtil::GetOptionalInt(empty, "a", 6, ok));
    EXPECT_TRUE(ok);
    EXPECT_EQ("", JsonUtil::GetString(empty, "a", ok));
    EXPECT_EQ("d", JsonUtil::GetOptionalString(empty, "a", "d", ok));
    EXPECT_TRUE(ok);
    // Without a default of their own the short forms fall back to zero, empty text or false.
    EXPECT_EQ(0.0f, JsonUtil::GetFloat(empty, "a", ok));
    EXPECT_EQ(2.5f, JsonUtil::GetOptionalFloat(empty, "a", 2.5f, ok));
    EXPECT_FALSE(JsonUtil::GetBool(empty, "a", ok));
    EXPECT_FALSE(ok);
    // The default is true on purpose, as a false would look the same as the plain GetBool above.
    EXPECT_TRUE(JsonUtil::GetOptionalBool(empty, "a", true, ok));
    EXPECT_TRUE(ok);
    EXPECT_EQ(0, JsonUtil::GetInt64(empty, "a", ok));
    EXPECT_EQ(9, JsonUtil::GetOptionalInt64(empty, "a", 9, ok));
    // Reading never adds the member to the container.
    EXPECT_TRUE(empty.empty());
}
