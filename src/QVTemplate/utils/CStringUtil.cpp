/*
 * Turns numbers, amounts, times and colour codes into display values and back, without shared
 * state. FormatNumber is the centre for amounts: its int and long forms and FormatMoneyAmount end
 * in the long long form, which uses AddComma for full figures. FormatTimeLength and DurationUnit
 * write lengths of time, while FormatTime writes a calendar time.
 */
#include "QVTemplate/utils/CStringUtil.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <locale>

#include <Poco/NumberParser.h>

namespace QVTemplate {
namespace utils {

namespace {

std::string TwoDigits(int v)
{
    // Only 0 to 9 get the leading zero; a negative value is written as it is.
    return (v >= 0 && v <= 9) ? "0" + std::to_string(v) : std::to_string(v);
}

bool ReplaceFirst(std::string& text, const std::string& what, const std::string& with)
{
    const size_t at = text.find(what);
    // The result tells FormatTimeLength which units the pattern shows.
    if (at == std::string::npos)
        return false;
    text.replace(at, what.size(), with);
    return true;
}

} // namespace

std::string CStringUtil::IntToString(int value) { return ToString<int>(value); }

std::string CStringUtil::Int64ToString(const long long& value) { return ToString<long long>(value); }

std::string CStringUtil::FormatTime(int seconds, const std::string& format)
{
    const time_t t = static_cast<time_t>(seconds);
    tm utc;
    std::memset(&utc, 0, sizeof utc);
    if (!gmtime_r(&t, &utc))
        return std::string();
    char buffer[100];
    const size_t n = std::strftime(buffer, sizeof buffer, format.c_str(), &utc);
    // strftime returns 0 when the text doesn't fit and leaves the buffer undefined, so the string
    // is built from the length.
    return std::string(buffer, n);
}

// For 3725 seconds, "%H:%M:%S" gives "1:02:05", "%M:%S" gives "62:05" and "%S" gives "3725".
std::string CStringUtil::FormatTimeLength(int seconds, const std::string& pattern)
{
    const int h = seconds / 3600;
    const int m = seconds / 60 - 60 * h;
    const int s = seconds % 60;
    std::string text = pattern;
    const bool hasHours = ReplaceFirst(text, "%H", std::to_string(h));
    const bool hasMinutes = ReplaceFirst(text, "%M", TwoDigits(hasHours ? m : 60 * h + m));
    int sec = s;
    if (!hasHours && !hasMinutes)
        sec += 3600 * h;
    // Minutes the pattern doesn't show go into the seconds, also when hours are shown: "%H %S"
    // turns 3725 into "1 125".
    if (!hasMinutes)
        sec += 60 * m;
    ReplaceFirst(text, "%S", TwoDigits(sec));
    return text;
}

tm CStringUtil::SecToTimeInfo(int seconds)
{
    tm info;
    std::memset(&info, 0, sizeof info);
    // Hours are not wrapped into days: 90061 seconds give 25 hours, 1 minute and 1 second.
    info.tm_hour = seconds / 3600;
    info.tm_min = (seconds / 60) % 60;
    info.tm_sec = seconds % 60;
    return info;
}

std::string CStringUtil::AddComma(const std::string& digits)
{
    std::string out;
    int count = 0;
    for (size_t i = digits.size(); i-- > 0;)
    {
        out.insert(out.begin(), digits[i]);
        // The digit test keeps a comma from following a minus sign: "-123" stays as it is and
        // "-1234" becomes "-1,234".
        if (++count % 3 == 0 && i > 0 && std::isdigit(static_cast<unsigned char>(digits[i - 1])))
            out.insert(out.begin(), ',');
    }
    return out;
}

std::string CStringUtil::FormatNumber(long long value, EFormatNumber mode, int exponent, int base, int threshold)
{
    if (value == 0)
        return "0";
    if (mode == eFORMAT_NUMBER_FULL)
        return AddComma(std::to_string(value));
    if (mode != eFORMAT_NUMBER_ABBREVIATED)
        return std::string();

    double figure = static_cast<double>(value);
    int unit = 0;
    // Above a billion the unit is fixed and the threshold plays no part. Exactly 1000000000 takes
    // the walk below.
    if (value > 1000000000LL)
    {
        figure = static_cast<double>(value) / 1e9;
        unit = 3;
    }
    else
    {
        long long current = value;
        // current > 0 also ends the walk for a threshold of 0 or less, which would never be left.
        while (current >= threshold && current > 0)
        {
            // Each step divides by 1000 and moves one letter on. With a threshold of 1000, 1234567
            // becomes 1234.567 and then 1.234, which is unit 2, "M".
            figure = static_cast<double>(current) / 1000.0;
            current /= 1000;
            ++unit;
            // A larger threshold only delays the first step. With 10000, 1500 stays "1,500", but
            // 2500000 still goes on to "2.5M" instead of stopping at thousands.
            if (threshold > 1000)
                threshold = 1000;
        }
    }
    // "KMB" has three letters, so the index below must not go past them.
    if (unit > 3)
        unit = 3;
    // Amounts below the threshold, negative ones included, are written in full.
    if (unit == 0)
        return AddComma(std::to_string(value));

    // The factor sets the decimals kept: base 10 with exponent 1 gives 10, so 1.234 is rounded to
    // 1.2.
    double factor = std::floor(std::pow(static_cast<double>(base), static_cast<double>(exponent)));
    if (!(factor >= 1.0))
        factor = 1.0; // a factor below 1 would divide by zero
    std::ostringstream out;
    // The classic locale keeps the decimal point a '.' whatever the global locale is.
    out.imbue(std::locale::classic());
    out << std::round(figure * factor) / factor;
    if (figure >= 1.0)
        out << "KMB"[unit - 1];
    return out.str();
}

std::string CStringUtil::FormatNumber(int value, EFormatNumber mode, int exponent, int base, int threshold)
{
    return FormatNumber(static_cast<long long>(value), mode, exponent, base, threshold);
}

std::string CStringUtil::FormatNumber(long value, EFormatNumber mode, int exponent, int base, int threshold)
{
    return FormatNumber(static_cast<long long>(value), mode, exponent, base, threshold);
}

std::string CStringUtil::FormatMoneyAmount(int amount, EFormatNumber)
{
    // The mode is ignored: money is written in full, and the last three arguments have no effect
    // in that mode.
    return "$" + FormatNumber(amount, eFORMAT_NUMBER_FULL, 1, 10, 1000);
}

// Takes the fields as SecToTimeInfo fills them and leaves out units that are zero: 3725 seconds
// give "1hr 2mins 5sec".
std::string CStringUtil::DurationUnit(const tm& duration)
{
    if (duration.tm_hour == 0 && duration.tm_min == 0 && duration.tm_sec == 0)
        return "Instant";
    std::string text;
    if (duration.tm_hour > 0)
        text += std::to_string(duration.tm_hour) + "hr ";
    if (duration.tm_min >= 2)
        text += std::to_string(duration.tm_min) + "mins ";
    else if (duration.tm_min == 1)
        text += "1min ";
    if (duration.tm_sec != 0)
        text += std::to_string(duration.tm_sec) + "sec";
    return text;
}

engine::Color3B CStringUtil::StringToCCC3(const std::string& text)
{
    unsigned int rgb = 0;
    if (!Poco::NumberParser::tryParseHex(text, rgb))
        return engine::Color3B(0, 0, 0);
    // Red is in the highest of the three bytes: "FF8000" gives 255, 128, 0.
    return engine::Color3B(static_cast<uint8_t>((rgb >> 16) & 0xFF), static_cast<uint8_t>((rgb >> 8) & 0xFF),
                           static_cast<uint8_t>(rgb & 0xFF));
}

bool CStringUtil::IsEqual(std::string a, std::string b) { return a == b; }

} // namespace utils
} // namespace QVTemplate
