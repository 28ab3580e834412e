/*
 * Tells the current time from a replaceable source kept under one mutex, or from the system clock
 * while none is set.
 */
#include "QVTemplate/utils/CWallClock.h"

#include <ctime>
#include <mutex>

namespace QVTemplate { namespace utils {

namespace {
std::mutex s_mutex;
CWallClock::CSource& Source()
{
    static CWallClock::CSource source;
    return source;
}
} // namespace

long long CWallClock::Now()
{
    CSource source;
    {
        // The source is copied here and run after the lock is released, so it may itself call Set
        // or Now.
        std::lock_guard<std::mutex> lock(s_mutex);
        source = Source();
    }
    return source ? source() : static_cast<long long>(std::time(nullptr));
}

void CWallClock::Set(CSource source)
{
    std::lock_guard<std::mutex> lock(s_mutex);
    Source() = std::move(source);
}

}} // namespace QVTemplate::utils
