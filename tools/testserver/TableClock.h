#pragma once
#include <atomic>
#include <ctime>

namespace testserver {

// The table's time in Unix seconds; tests drive it instead of the wall clock.
class TableClock
{
public:
    virtual ~TableClock() {}
    virtual long long Now() const = 0;
};

class TableManualClock : public TableClock
{
public:
    explicit TableManualClock(long long start = 1700000000) : m_now(start) {}
    long long Now() const override { return m_now.load(); }
    void Set(long long now) { m_now.store(now); }
    void Advance(long long seconds) { m_now.fetch_add(seconds); }

private:
    std::atomic<long long> m_now;
};

class TableSystemClock : public TableClock
{
public:
    long long Now() const override { return static_cast<long long>(std::time(nullptr)); }
};

} // namespace testserver
