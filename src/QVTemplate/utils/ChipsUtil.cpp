/*
 * Adds, multiplies and converts chip amounts, stopping at the limits of long long where the result
 * would not fit.
 */
#include "QVTemplate/utils/ChipsUtil.h"

#include <limits>

namespace QVTemplate {
namespace utils {

const long long ChipsUtil::kMostChips = std::numeric_limits<long long>::max();
const long long ChipsUtil::kLeastChips = std::numeric_limits<long long>::min();

long long ChipsUtil::Plus(long long a, long long b)
{
    long long out = 0;
    // A sum overflows only when both signs are equal, so b alone tells the direction: kMostChips
    // plus 1 stays kMostChips.
    if (__builtin_add_overflow(a, b, &out))
        return b < 0 ? kLeastChips : kMostChips;
    return out;
}

long long ChipsUtil::Times(long long amount, long long factor)
{
    long long out = 0;
    if (__builtin_mul_overflow(amount, factor, &out))
        return (amount < 0) != (factor < 0) ? kLeastChips : kMostChips;
    return out;
}

long long ChipsUtil::Of(double amount)
{
    // This is 2^63, one above kMostChips, which a double cannot hold exactly; casting it would be
    // undefined.
    if (amount >= 9223372036854775808.0)
        return kMostChips;
    if (amount <= -9223372036854775808.0)
        return kLeastChips;
    return static_cast<long long>(amount);
}

} // namespace utils
} // namespace QVTemplate
