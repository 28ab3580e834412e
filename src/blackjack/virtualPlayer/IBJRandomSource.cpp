/*
 * Passes seeding and drawing to the C library's srand48 and lrand48, whose state is shared by the
 * whole process.
 */
#include "blackjack/virtualPlayer/IBJRandomSource.h"

#include <cstdlib>

namespace blackjack {
namespace virtualPlayer {

void CBJLrand48Source::Seed(long seed) { srand48(seed); }

long CBJLrand48Source::Next() { return lrand48(); }

IBJRandomSource* CBJLrand48Source::Instance()
{
    static CBJLrand48Source s_source;
    return &s_source;
}

} // namespace virtualPlayer
} // namespace blackjack
