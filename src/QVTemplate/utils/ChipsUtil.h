#pragma once

namespace QVTemplate {
namespace utils {

// Sums and multiples of chips within what a balance holds: an amount beyond it is the most (or
// least) a balance holds instead of wrapping around.
class ChipsUtil
{
public:
    static const long long kMostChips;
    static const long long kLeastChips;

    static long long Plus(long long a, long long b);
    static long long Times(long long amount, long long factor);
    // A double amount truncated to whole chips.
    static long long Of(double amount);
};

} // namespace utils
} // namespace QVTemplate
