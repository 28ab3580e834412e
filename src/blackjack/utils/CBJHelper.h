#pragma once

namespace blackjack {
namespace utils {

// The table view's small random source: the C library's 48-bit generator.
class CBJHelper
{
public:
    static int GetRandomNumber(int n);
    static void SetSeedNum(long seed);
};

} // namespace utils
} // namespace blackjack
