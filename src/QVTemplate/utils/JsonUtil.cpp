/*
 * Reads one typed member out of a JSON object and reports through ok whether the read succeeded.
 * The public readers are thin forms of one full reader per type, which hands Read a converter and
 * the tail of its error line. Read gets the member from Member and converts it, or falls back to
 * the default. GetBool has no converter of its own and goes through GetInt.
 */
#include "QVTemplate/utils/JsonUtil.h"

#include <iostream>
#include <limits>
#include <locale>
#include <sstream>

namespace QVTemplate {
namespace utils {

namespace {

void Say(const std::string& line)
{
    // One write per line keeps lines whole when several workers parse at once.
    std::cout << (line + "\n") << std::flush;
}

bool static_isObject(const Json::Value& value)
{
    if (value.isNull())
    {
        Say("JsonUtil::static_isObject(): value.isNull() returns true");
        return false;
    }
    if (!value.isObject())
    {
        Say("JsonUtil::static_isObject(): value.isObject() returns false");
        return false;
    }
    return true;
}

// Steps 1 to 3 of every reader: the member to convert, or null with ok already decided.
const Json::Value* Member(const Json::Value& value, const char* key, bool optional, bool& ok)
{
    // Set first, so the early returns below are failures unless they raise it. Being optional does
    // not excuse a null key or a container that is not an object.
    ok = false;
    if (!key || !static_isObject(value))
        return nullptr;
    // The const find adds no member for an unknown key. Its result points into value, so it holds
    // only while value is alive and unchanged.
    const Json::Value* member = value.find(key, key + std::char_traits<char>::length(key));
    if (!member)
    {
        if (optional)
            ok = true;
        else
            Say(std::string("param missing: ") + key);
        return nullptr;
    }
    if (member->isNull())
    {
        if (optional)
            ok = true;
        else
            Say(std::string("param is null: ") + key);
        return nullptr;
    }
    return member;
}

// When Member returns null it has already settled ok, which is passed on as it stands. A member
// that is present but does not convert is an error even when optional: {"level":"7"} read with
// GetOptionalInt gives the default and ok = false, because ToInt takes no strings.
template <class V, class Convert>
V Read(const Json::Value& value, const char* key, const V& defaultValue, bool optional, bool& ok, const char* suffix,
       Convert convert)
{
    const Json::Value* member = Member(value, key, optional, ok);
    if (!member)
        return defaultValue;
    V out{};
    if (convert(*member, out))
    {
        ok = true;
        return out;
    }
    ok = false;
    Say(std::string("param type error: ") + key + suffix);
    return defaultValue;
}

// Takes integers that fit an int, booleans as 1 or 0, and reals cut toward zero: 3.9 gives 3 and
// -3.9 gives -3. out is written only on success.
bool ToInt(const Json::Value& m, int& out)
{
    switch (m.type())
    {
    case Json::intValue:
    case Json::uintValue:
        if (!m.isInt())
            return false;
        out = m.asInt();
        return true;
    case Json::realValue:
    {
        const double d = m.asDouble();
        // The range test is negated so that NaN, which fails both comparisons, is refused too.
        // Casting a real outside int's range would be undefined.
        if (!(d >= -2147483648.0 && d <= 2147483647.0))
            return false;
        out = static_cast<int>(d);
        return true;
    }
    case Json::booleanValue:
        out = m.asBool() ? 1 : 0;
        return true;
    default:
        return false;
    }
}

// Follows ToInt with a wider integer range; an unsigned value above the largest signed 64-bit
// number is refused.
bool ToInt64(const Json::Value& m, long long& out)
{
    switch (m.type())
    {
    case Json::intValue:
    case Json::uintValue:
        if (!m.isInt64())
            return false;
        out = m.asInt64();
        return true;
    case Json::realValue:
    {
        const double d = m.asDouble();
        // Reals have a narrower range than integers here: 5000000000 is read, while 5000000000.0
        // is a type error.
        if (!(d >= -2147483648.0 && d <= 4294967295.0))
            return false;
        out = static_cast<long long>(d);
        return true;
    }
    case Json::booleanValue:
        out = m.asBool() ? 1 : 0;
        return true;
    default:
        return false;
    }
}

// Large integers are accepted but rounded to what a float can hold: 16777217 comes out as
// 16777216.
bool ToFloat(const Json::Value& m, float& out)
{
    switch (m.type())
    {
    case Json::intValue:
    case Json::uintValue:
    case Json::realValue:
        out = m.asFloat();
        return true;
    case Json::booleanValue:
        out = m.asBool() ? 1.0f : 0.0f;
        return true;
    default:
        return false;
    }
}

// Scalars turn into text; arrays and objects are refused.
bool ToText(const Json::Value& m, std::string& out)
{
    switch (m.type())
    {
    case Json::stringValue:
        out = m.asString();
        return true;
    case Json::booleanValue:
        out = m.asBool() ? "true" : "false";
        return true;
    // Signed and unsigned are printed apart, so a value above the signed 64-bit range keeps its
    // digits.
    case Json::intValue:
        out = std::to_string(m.asLargestInt());
        return true;
    case Json::uintValue:
        out = std::to_string(m.asLargestUInt());
        return true;
    case Json::realValue:
    {
        std::ostringstream text;
        // The classic locale fixes the decimal point whatever the global locale is. The stream's
        // default of six significant digits applies: 2.50 becomes 2.5 and 1234567.0 becomes
        // 1.23457e+06.
        text.imbue(std::locale::classic());
        text << m.asFloat();
        out = text.str();
        return true;
    }
    default:
        return false;
    }
}

} // namespace

int JsonUtil::GetInt(const Json::Value& value, const char* key, int defaultValue, bool optional, bool& ok)
{
    return Read<int>(value, key, defaultValue, optional, ok, " is not convertible to int", ToInt);
}
int JsonUtil::GetInt(const Json::Value& value, const char* key, int defaultValue, bool& ok)
{
    return GetInt(value, key, defaultValue, false, ok);
}
int JsonUtil::GetInt(const Json::Value& value, const char* key, bool& ok) { return GetInt(value, key, 0, false, ok); }
int JsonUtil::GetOptionalInt(const Json::Value& value, const char* key, int defaultValue, bool& ok)
{
    return GetInt(value, key, defaultValue, true, ok);
}

std::string JsonUtil::GetString(const Json::Value& value, const char* key, const std::string& defaultValue,
                                bool optional, bool& ok)
{
    return Read<std::string>(value, key, defaultValue, optional, ok, " is not convertible to string", ToText);
}
std::string JsonUtil::GetString(const Json::Value& value, const char* key, const std::string& defaultValue, bool& ok)
{
    return GetString(value, key, defaultValue, false, ok);
}
std::string JsonUtil::GetString(const Json::Value& value, const char* key, bool& ok)
{
    return GetString(value, key, std::string(), false, ok);
}
std::string JsonUtil::GetOptionalString(const Json::Value& value, const char* key, const std::string& defaultValue,
                                        bool& ok)
{
    return GetString(value, key, defaultValue, true, ok);
}

float JsonUtil::GetFloat(const Json::Value& value, const char* key, float defaultValue, bool optional, bool& ok)
{
    return Read<float>(value, key, defaultValue, optional, ok, " is not convertible to float/real", ToFloat);
}
float JsonUtil::GetFloat(const Json::Value& value, const char* key, float defaultValue, bool& ok)
{
    return GetFloat(value, key, defaultValue, false, ok);
}
float JsonUtil::GetFloat(const Json::Value& value, const char* key, bool& ok) { return GetFloat(value, key, 0.0f, false, ok); }
float JsonUtil::GetOptionalFloat(const Json::Value& value, const char* key, float defaultValue, bool& ok)
{
    return GetFloat(value, key, defaultValue, true, ok);
}

// Follows GetInt's conversion, so true, 1 and 1.7 read as true and 0.4 as false, while the string
// "true" is a type error. Passing the default as 1 or 0 lets it come back unchanged when GetInt
// falls back.
bool JsonUtil::GetBool(const Json::Value& value, const char* key, bool defaultValue, bool optional, bool& ok)
{
    const int read = GetInt(value, key, defaultValue ? 1 : 0, optional, ok);
    if (read == 1)
        return true;
    // A number such as 2 leaves ok = true: it is reported here and read as false.
    if (read != 0)
        Say("GetBool:" + std::to_string(__LINE__) + ": unknown bool type value - " + std::to_string(read) +
            " ,treated as false");
    return false;
}
bool JsonUtil::GetBool(const Json::Value& value, const char* key, bool defaultValue, bool& ok)
{
    return GetBool(value, key, defaultValue, false, ok);
}
bool JsonUtil::GetBool(const Json::Value& value, const char* key, bool& ok) { return GetBool(value, key, false, false, ok); }
bool JsonUtil::GetOptionalBool(const Json::Value& value, const char* key, bool defaultValue, bool& ok)
{
    return GetBool(value, key, defaultValue, true, ok);
}

long long JsonUtil::GetInt64(const Json::Value& value, const char* key, const long long& defaultValue, bool optional,
                             bool& ok)
{
    return Read<long long>(value, key, defaultValue, optional, ok, " is not convertible to int", ToInt64);
}
long long JsonUtil::GetInt64(const Json::Value& value, const char* key, const long long& defaultValue, bool& ok)
{
    return GetInt64(value, key, defaultValue, false, ok);
}
long long JsonUtil::GetInt64(const Json::Value& value, const char* key, bool& ok)
{
    return GetInt64(value, key, 0LL, false, ok);
}
long long JsonUtil::GetOptionalInt64(const Json::Value& value, const char* key, const long long& defaultValue, bool& ok)
{
    return GetInt64(value, key, defaultValue, true, ok);
}

} // namespace utils
} // namespace QVTemplate
