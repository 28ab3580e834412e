/*
 * Pins down the text helpers through tables of inputs and exact expected strings: numbers and
 * money, lengths of time, points in time, hex colours and string equality. The helpers are static
 * calls that share no state in these tests, so the rows are independent and new ones can be added
 * in any order. Many rows sit on a boundary, such as a rounding step, an unused unit or a
 * malformed text.
 */
#include <gtest/gtest.h>

#include "QVTemplate/utils/CStringUtil.h"

using namespace QVTemplate::utils;

TEST(StringUtilTest, FormatNumberFullAndAbbreviated)
{
    struct Case
    {
        long long value;
        // Mode 0 writes the digits in comma groups and mode 1 may shorten them. Mode 2 gives an
        // empty text for 5 but still "0" for 0, so zero is answered whatever the mode.
        int mode;
        // Mode 1 shortens only from this value up: with 100000, 99999 stays "99,999" and 150000
        // becomes "150K". Negative values are not shortened, as -5000 shows.
        int threshold;
        std::string expected;
    } cases[] = {
        {0, 0, 1000, "0"},
        {0, 1, 1000, "0"},
        {0, 2, 1000, "0"},
        {5, 2, 1000, ""},
        {1234567, 0, 1000, "1,234,567"},
        {-1234, 0, 1000, "-1,234"},
        {-123, 0, 1000, "-123"},
        {-123456, 0, 1000, "-123,456"},
        {100, 0, 1000, "100"},
        {999, 1, 1000, "999"},
        {1000, 1, 1000, "1K"},
        {1250, 1, 1000, "1.3K"},
        {12345, 1, 1000, "12.3K"},
        {999999, 1, 1000, "1000K"},
        {1000000, 1, 1000, "1M"},
        {1234567, 1, 1000, "1.2M"},
        {1000000000, 1, 1000, "1B"},
        {2500000000LL, 1, 1000, "2.5B"},
        {1234567890123LL, 1, 1000, "1234.6B"},
        {-5000, 1, 1000, "-5,000"},
        {99999, 1, 100000, "99,999"},
        {150000, 1, 100000, "150K"},
        {5000000, 1, 100000, "5M"},
        // A threshold of 0 must not spin for ever.
        {5, 1, 0, "0"},
    };
    // The suffix is chosen before rounding, so 999999 is 999.999 thousand and prints "1000K", not
    // "1M". Beyond B there is no larger suffix, hence "1234.6B". A zero decimal is dropped, giving
    // "1K".
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.expected, CStringUtil::FormatNumber(c.value, static_cast<EFormatNumber>(c.mode), 1, 10, c.threshold))
            << c.value << " mode " << c.mode << " threshold " << c.threshold;
    }
    // Two decimals with exponent 2; the int overload widens.
    EXPECT_EQ("1.23M", CStringUtil::FormatNumber(1234567, eFORMAT_NUMBER_ABBREVIATED, 2, 10, 1000));
    // 12.345 thousand rounds its half upwards at two decimals, giving 12.35.
    EXPECT_EQ("12.35K", CStringUtil::FormatNumber(12345LL, eFORMAT_NUMBER_ABBREVIATED, 2, 10, 1000));
    EXPECT_EQ("2.5B", CStringUtil::FormatNumber(static_cast<int64_t>(2500000000LL), eFORMAT_NUMBER_ABBREVIATED, 1, 10, 1000));
    // Money is always in comma groups.
    EXPECT_EQ("$1,234,567", CStringUtil::FormatMoneyAmount(1234567, eFORMAT_NUMBER_ABBREVIATED));
    EXPECT_EQ("$0", CStringUtil::FormatMoneyAmount(0, eFORMAT_NUMBER_FULL));
}

TEST(StringUtilTest, ClockPatternsAndDurations)
{
    struct Case
    {
        int seconds;
        // A unit absent from the pattern is carried into the smaller ones: 3725 seconds is "62:05"
        // without hours, and "1 h 125 s" without minutes. With no smaller unit the rest is
        // dropped, so 7322 with "%H h" gives "2 h". Only the first occurrence of a token is
        // replaced.
        const char* pattern;
        std::string expected;
    } lengths[] = {
        {3725, "%H:%M:%S", "1:02:05"},
        {3725, "%M:%S", "62:05"},
        {3725, "%S", "3725"},
        {3725, "%H h %S s", "1 h 125 s"},
        {59, "%M:%S", "00:59"},
        {7322, "%H h", "2 h"},
        {0, "%H:%M:%S", "0:00:00"},
        {61, "%M:%S %M %%", "01:01 %M %%"},
        {36000, "%H", "10"},
    };
    for (const Case& c : lengths)
        EXPECT_EQ(c.expected, CStringUtil::FormatTimeLength(c.seconds, c.pattern)) << c.seconds << " " << c.pattern;

    struct Words
    {
        int seconds;
        // The trailing space after hours or minutes is part of the expected text when no seconds
        // follow. Hours do not turn into days: 90000 seconds is "25hr ".
        std::string expected;
    } words[] = {{3900, "1hr 5mins "}, {3600, "1hr "}, {90, "1min 30sec"}, {30, "30sec"}, {0, "Instant"}, {90000, "25hr "}};
    for (const Words& w : words)
        EXPECT_EQ(w.expected, CStringUtil::DurationUnit(CStringUtil::SecToTimeInfo(w.seconds))) << w.seconds;

    // 90061 is 25 * 3600 + 60 + 1. The hours run past 23 and the day field stays 0, so this tm
    // holds a length of time and not a calendar date.
    tm info = CStringUtil::SecToTimeInfo(90061);
    EXPECT_EQ(25, info.tm_hour);
    EXPECT_EQ(1, info.tm_min);
    EXPECT_EQ(1, info.tm_sec);
    EXPECT_EQ(0, info.tm_mday);

    // Here the number is a moment counted from 1970 in UTC, not a length, and the hour is padded
    // to two digits.
    EXPECT_EQ("01:02:05", CStringUtil::FormatTime(3725, "%H:%M:%S"));
    EXPECT_EQ("1970-01-02", CStringUtil::FormatTime(86400, "%Y-%m-%d"));
    // A result of 150 characters comes back empty instead of cut short.
    EXPECT_EQ("", CStringUtil::FormatTime(0, std::string(150, 'x')));
}

TEST(StringUtilTest, TextsColoursAndEquality)
{
    EXPECT_EQ("-12", CStringUtil::IntToString(-12));
    EXPECT_EQ("0", CStringUtil::IntToString(0));
    // The smallest 64-bit value is written as a subtraction because 9223372036854775808 alone does
    // not fit a signed literal.
    EXPECT_EQ("-9223372036854775808", CStringUtil::Int64ToString(-9223372036854775807LL - 1));
    EXPECT_EQ(CStringUtil::IntToString(77), CStringUtil::ToString<int>(77));

    struct Case
    {
        const char* text;
        engine::Color3B colour;
    } colours[] = {
        {"FF8000", {255, 128, 0}},
        {"00ff00", {0, 255, 0}},
        {"0000FF", {0, 0, 255}},
        {"#FF0000", {0, 0, 0}},
        {"", {0, 0, 0}},
        {"xyz", {0, 0, 0}},
    };
    // Six hex digits in either case are read as red, green and blue, so "FF8000" gives 255, 128,
    // 0. A leading # or any other malformed text gives black.
    for (const Case& c : colours)
    {
        const engine::Color3B got = CStringUtil::StringToCCC3(c.text);
        EXPECT_TRUE(got == c.colour) << c.text << ": " << int(got.r) << "," << int(got.g) << "," << int(got.b);
    }

    EXPECT_TRUE(CStringUtil::IsEqual("", ""));
    EXPECT_TRUE(CStringUtil::IsEqual("a", "a"));
    EXPECT_FALSE(CStringUtil::IsEqual("a", "A"));
}
