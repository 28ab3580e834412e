#pragma once
#include <ctime>
#include <sstream>
#include <string>

#include "engine/base/Color.h"

namespace QVTemplate {
namespace utils {

// How FormatNumber writes an amount.
enum EFormatNumber
{
    eFORMAT_NUMBER_FULL = 0,        // every digit, in comma groups
    eFORMAT_NUMBER_ABBREVIATED = 1, // with "K", "M", "B"
};

// Texts shown on screen for numbers, amounts, clock times and durations. Pure functions.
class CStringUtil
{
public:
    template <class T>
    static std::string ToString(T value)
    {
        std::ostringstream out;
        out << value;
        return out.str();
    }

    static std::string IntToString(int value);
    static std::string Int64ToString(const long long& value);
    // strftime of the UTC time `seconds` after the epoch; "" when it does not fit 100 bytes.
    static std::string FormatTime(int seconds, const std::string& format);
    // The first "%H", "%M" and "%S" of the pattern, a missing larger unit folded into the next one.
    static std::string FormatTimeLength(int seconds, const std::string& pattern);
    static tm SecToTimeInfo(int seconds);
    static std::string FormatNumber(long long value, EFormatNumber mode, int exponent, int base, int threshold);
    static std::string FormatNumber(int value, EFormatNumber mode, int exponent, int base, int threshold);
    // For 64-bit ids typed long (Poco::Int64, int64_t), which would otherwise match no overload exactly.
    static std::string FormatNumber(long value, EFormatNumber mode, int exponent, int base, int threshold);
    static std::string FormatMoneyAmount(int amount, EFormatNumber mode);
    // Comma groups of three digits, from the right.
    static std::string AddComma(const std::string& digits);
    static std::string DurationUnit(const tm& duration);
    // "RRGGBB" in hexadecimal; anything else is black.
    static engine::Color3B StringToCCC3(const std::string& text);
    static bool IsEqual(std::string a, std::string b);
};

} // namespace utils
} // namespace QVTemplate
