/*
 * Converts single JSON values to C++ types for the attributes of a record. Member finds the value
 * under the attribute's key and an Extract overload, chosen by the target type, converts it. The
 * overloads differ in what they accept: strings can become 64-bit integers but not 32-bit ones or
 * reals. A value that does not convert raises an exception, which CJsonObject::Map turns into a
 * failed result.
 */
#include "DIDoruduzorOru/common/CJsonAttribute.h"

#include <Poco/NumberParser.h>

namespace DIDoruduzorOru {
namespace common {

namespace {

// Reals that the 64-bit conversions accept: the union of the signed and unsigned 32-bit ranges.
const double kMinReal32 = -2147483648.0;
const double kMaxUReal32 = 4294967295.0;

[[noreturn]] void Refuse(const char* what)
{
    throw Json::LogicError(std::string("Value is not convertible to ") + what + ".");
}

} // namespace

CJsonAttribute::CJsonAttribute(const std::string& name) : m_strName(name) {}

CJsonAttribute::~CJsonAttribute() = default;

const std::string& CJsonAttribute::GetName() const { return m_strName; }
std::string& CJsonAttribute::GetName() { return m_strName; }

const Json::Value& CJsonAttribute::Member(const Json::Value& json) const
{
    // Static because the caller receives a reference, which must stay valid after the return.
    static const Json::Value s_null;
    if (json.isNull())
        return s_null;
    // A non-object container throws here, which fails the mapping.
    return json[m_strName];
}

// Stricter than JsonCpp's asString: numbers and null are refused instead of becoming text.
void CJsonAttribute::Extract(std::string& out, const Json::Value& value)
{
    if (value.isString())
        out = value.asString();
    else if (value.isBool())
        out = value.asBool() ? "true" : "false";
    else
        Refuse("string");
}

void CJsonAttribute::Extract(int& out, const Json::Value& value)
{
    if (value.isString())
        Refuse("Int");
    // JsonCpp reads null as 0 and true as 1, cuts 2.9 to 2 and throws outside the int range.
    out = value.asInt();
}

void CJsonAttribute::Extract(unsigned int& out, const Json::Value& value)
{
    if (value.isString())
        Refuse("UInt");
    out = value.asUInt();
}

// Unlike the int overload, null is refused here, through the default case.
void CJsonAttribute::Extract(long long& out, const Json::Value& value)
{
    switch (value.type())
    {
    case Json::intValue:
    case Json::uintValue:
    case Json::booleanValue:
        out = value.asInt64();
        return;
    case Json::realValue:
    {
        const double d = value.asDouble();
        // Written as a negated range test so that NaN, which fails both comparisons, is refused
        // too. The real 3000000000.7 becomes 3000000000 and 5e9 is refused, while the integer
        // 5000000000 passes through the case above.
        if (!(d >= kMinReal32 && d <= kMaxUReal32))
            Refuse("Int64");
        out = static_cast<long long>(d);
        return;
    }
    case Json::stringValue:
        // Text that is not a number throws Poco::SyntaxException, also a std::exception and so
        // caught by Map.
        out = Poco::NumberParser::parse64(value.asString());
        return;
    default:
        Refuse("Int64");
    }
}

void CJsonAttribute::Extract(unsigned long long& out, const Json::Value& value)
{
    switch (value.type())
    {
    case Json::intValue:
    case Json::uintValue:
    case Json::booleanValue:
        out = value.asUInt64(); // a negative integer throws
        return;
    case Json::realValue:
    {
        const double d = value.asDouble();
        // The lower bound applies before truncation, so -0.5 is refused rather than cut to 0.
        if (!(d >= 0.0 && d <= kMaxUReal32))
            Refuse("UInt64");
        out = static_cast<unsigned long long>(d);
        return;
    }
    case Json::stringValue:
        out = Poco::NumberParser::parseUnsigned64(value.asString());
        return;
    default:
        Refuse("UInt64");
    }
}

void CJsonAttribute::Extract(float& out, const Json::Value& value)
{
    if (value.isString())
        Refuse("float");
    out = value.asFloat();
}

void CJsonAttribute::Extract(double& out, const Json::Value& value)
{
    if (value.isString())
        Refuse("double");
    out = value.asDouble();
}

// Strings and containers count as true when not empty: "" and [] give false, while "0", "false"
// and [0] give true.
void CJsonAttribute::Extract(bool& out, const Json::Value& value)
{
    switch (value.type())
    {
    case Json::stringValue:
        out = !value.asString().empty();
        return;
    case Json::arrayValue:
    case Json::objectValue:
        out = value.size() > 0;
        return;
    default:
        out = value.asBool();
    }
}

} // namespace common
} // namespace DIDoruduzorOru
