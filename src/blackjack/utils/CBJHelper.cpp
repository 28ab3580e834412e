#include "blackjack/utils/CBJHelper.h"

#include <cstdlib>

namespace blackjack {
namespace utils {

int CBJHelper::GetRandomNumber(int n)
{
    // A zero range would divide by zero; it has only one answer.
    if (n == 0)
        return 0;
    return static_cast<int>(lrand48() % n);
}

void CBJHelper::SetSeedNum(long seed)
{
    srand48(seed);
}

} // namespace utils
} // namespace blackjack
