/*
 * Queries on a lock-guarded list of event strings: one counts at once, two block until the list
 * satisfies them or the time runs out, and a separate one counts a bridge's calls by prefix.
 */
#include "SocketSupport.h"

#include <algorithm>

namespace sockettest {

int Recorder::Count(const std::string& event) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(std::count(m_events.begin(), m_events.end(), event));
}

// Events added before the call count too, so it may return at once; false means the time ran out
// first.
bool Recorder::WaitFor(const std::string& event, int times, int millis) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(millis), [&] {
        return std::count(m_events.begin(), m_events.end(), event) >= times;
    });
}

bool Recorder::WaitSize(size_t n, int millis) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(millis), [&] { return m_events.size() >= n; });
}

int FakeBridge::Count(const std::string& prefix) const
{
    // A call shorter than the prefix never matches, and an empty prefix counts every call.
    return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                          [&](const std::string& c) { return c.compare(0, prefix.size(), prefix) == 0; }));
}

} // namespace sockettest
