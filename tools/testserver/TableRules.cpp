/*
 * Works out card values, hand totals and what a finished hand pays. Rank turns a code into a card
 * value, the totals add these up, the yes-or-no rules test totals and ranks, and Settle combines
 * them with the chip arithmetic. No state is kept between calls.
 */
#include "testserver/TableRules.h"

#include <limits>

namespace testserver {
namespace TableRules {

int Rank(int code)
{
    if (code < 1 || code > 52)
        return 0;
    // Codes run in groups of thirteen: 13 gives 12 % 13 + 1 = 13, a king, and 14 gives 1, the next
    // ace.
    return (code - 1) % 13 + 1;
}

int HardTotal(const std::vector<int>& codes)
{
    int total = 0;
    for (int code : codes)
    {
        const int rank = Rank(code);
        total += rank >= 10 ? 10 : rank;
    }
    return total;
}

int SoftTotal(const std::vector<int>& codes)
{
    const int hard = HardTotal(codes);
    bool ace = false;
    for (int code : codes)
        ace = ace || Rank(code) == 1;
    // One ace at most counts 11, as two would make 22. Ace and six give 7 + 10 = 17; with a ten
    // added, 27 is too much and 17 stands.
    return (ace && hard + 10 <= 21) ? hard + 10 : hard;
}

bool IsBust(const std::vector<int>& codes) { return HardTotal(codes) > 21; }

bool IsNatural(const std::vector<int>& codes, bool splitHand)
{
    return !splitHand && codes.size() == 2 && SoftTotal(codes) == 21;
}

bool IsDealerNatural(const std::vector<int>& codes)
{
    return codes.size() == 2 && Rank(codes[1]) == 1 && SoftTotal(codes) == 21;
}

bool CanSplit(const std::vector<int>& codes)
{
    if (codes.size() != 2)
        return false;
    const int a = Rank(codes[0]);
    const int b = Rank(codes[1]);
    return a == b || (a >= 10 && b >= 10);
}

bool DealerMustHit(const std::vector<int>& codes) { return SoftTotal(codes) < 17; }

long long ChipsPlus(long long a, long long b)
{
    long long out = 0;
    // A sum overflows only when both sides have the same sign, so the sign of b tells which limit
    // was passed.
    if (__builtin_add_overflow(a, b, &out))
        return b < 0 ? std::numeric_limits<long long>::min() : std::numeric_limits<long long>::max();
    return out;
}

long long ChipsTimes(long long amount, long long factor)
{
    long long out = 0;
    if (__builtin_mul_overflow(amount, factor, &out))
        return (amount < 0) != (factor < 0) ? std::numeric_limits<long long>::min()
                                            : std::numeric_limits<long long>::max();
    return out;
}

namespace {

long long ChipsOf(double amount)
{
    // This is 2^63, one more than a long long holds. Converting a double out of range is
    // undefined, so both ends are tested before the cast.
    if (amount >= 9223372036854775808.0)
        return std::numeric_limits<long long>::max();
    if (amount <= -9223372036854775808.0)
        return std::numeric_limits<long long>::min();
    return static_cast<long long>(amount);
}

} // namespace

HandResult Settle(const std::vector<int>& dealer, const std::vector<int>& hand, bool splitHand, long long bet)
{
    HandResult r;
    const bool natural = IsNatural(hand, splitHand);
    const int player = SoftTotal(hand);
    const int house = SoftTotal(dealer);
    auto win = [&] {
        if (natural)
        {
            r.exp = 5;
            // A stake of 10 returns 25; 5 gives 12.5, which is cut to 12.
            r.chips = ChipsOf(static_cast<double>(bet) * 2.5);
            r.natural = true;
        }
        else
        {
            r.exp = 3;
            r.chips = ChipsTimes(bet, 2);
        }
        r.win = true;
    };
    // Tested before the dealer's hand, so a player who went over loses even if the dealer did too.
    if (IsBust(hand))
        return r;
    if (IsBust(dealer) || player > house)
    {
        win();
        return r;
    }
    if (house > player)
        return r;
    // Equal totals.
    if (!natural || IsDealerNatural(dealer))
    {
        r.exp = 2;
        r.chips = bet;
        r.push = true;
        return r;
    }
    // Here a natural meets a dealer's 21 that is no dealer natural, such as 7, 7, 7, and wins the
    // tie.
    win();
    return r;
}

} // namespace TableRules
} // namespace testserver
