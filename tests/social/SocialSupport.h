#pragma once
// Shared pieces of the social tests: a bounded wait for what other threads deliver, and a check
// that a secret never reached the console log.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>

namespace socialtest {

// Upper bound for what must happen on another thread; a green run never gets near it.
const long kBoundMs = 10000;

// Counts arrivals from other threads; waits are bounded.
class Arrivals
{
public:
    void Arrive()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_count;
        m_changed.notify_all();
    }
    bool WaitFor(int count, long ms = kBoundMs)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::milliseconds(ms), [&] { return m_count >= count; });
    }
    int Count()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_count;
    }
    void Reset()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_count = 0;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_count = 0;
};

// The console log captured since the last Clear.
std::string CapturedLog();
void ClearCapturedLog();

} // namespace socialtest
