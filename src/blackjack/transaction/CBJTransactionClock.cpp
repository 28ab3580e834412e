/*
 * Implements the wake events and time sources that scheduler loops sleep on, once on real time and
 * once on time moved by hand. A system event has its own mutex and condition variable. Manual
 * events share those of their clock, which lists each wait in progress, so that Advance can end
 * timed waits and AwaitIdle can count the sleepers.
 */
#include "blackjack/transaction/CBJTransactionClock.h"

#include <chrono>

namespace blackjack {
namespace transaction {

namespace {

class CSystemEvent : public IBJWakeEvent
{
public:
    void Set() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_signalled = true;
        m_cv.notify_all();
    }
    void Reset() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_signalled = false;
    }
    bool Wait(long milliseconds) override
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // Both waits test the flag as well as the wake-up, so a signal given earlier ends them at
        // once and a spurious wake-up does not.
        if (milliseconds < 0)
            m_cv.wait(lock, [this] { return m_signalled; });
        else if (!m_cv.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return m_signalled; }))
            return false;
        // Taking the signal clears it: notify_all may wake several waiters, but only the first
        // finds it set.
        m_signalled = false;
        return true;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_signalled = false;
};

} // namespace

Poco::SharedPtr<CBJTransactionClock> CBJTransactionClock::System()
{
    static Poco::SharedPtr<CBJTransactionClock> s_clock(new CBJSystemTransactionClock());
    return s_clock;
}

long long CBJSystemTransactionClock::NowMs() const
{
    // The steady clock does not jump when the system time is changed; its values only make sense
    // as differences.
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

Poco::SharedPtr<IBJWakeEvent> CBJSystemTransactionClock::CreateWakeEvent()
{
    return new CSystemEvent();
}

class CBJManualTransactionClock::CEvent : public IBJWakeEvent
{
public:
    // Keeps a plain reference, so the clock must outlive its events.
    explicit CEvent(CBJManualTransactionClock& clock) : m_clock(clock) {}
    void Set() override { m_clock.Set(*this); }
    void Reset() override
    {
        std::lock_guard<std::mutex> lock(m_clock.m_mutex);
        signalled = false;
    }
    bool Wait(long milliseconds) override { return m_clock.Wait(*this, milliseconds); }

    bool signalled = false;

private:
    CBJManualTransactionClock& m_clock;
};

CBJManualTransactionClock::CBJManualTransactionClock(long long startMs) : m_nowMs(startMs) {}

CBJManualTransactionClock::~CBJManualTransactionClock() {}

long long CBJManualTransactionClock::NowMs() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_nowMs;
}

Poco::SharedPtr<IBJWakeEvent> CBJManualTransactionClock::CreateWakeEvent()
{
    return new CEvent(*this);
}

void CBJManualTransactionClock::Advance(long long milliseconds)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_nowMs += milliseconds;
    // Marked awake before they run, so AwaitIdle does not count them until they have checked the
    // new time and slept again.
    for (Waiter& w : m_waiters)
        w.asleep = false;
    m_wake.notify_all();
}

void CBJManualTransactionClock::Set(CEvent& event)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    event.signalled = true;
    for (Waiter& w : m_waiters)
        if (w.event == &event)
            w.asleep = false;
    m_wake.notify_all();
}

bool CBJManualTransactionClock::Wait(CEvent& event, long milliseconds)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // At time 1000 a wait of 250 ends at 1250: Advance(200) leaves it asleep, another Advance(50)
    // makes it return false.
    const long long deadline = m_nowMs + milliseconds;
    auto self = m_waiters.insert(m_waiters.end(), Waiter{&event, false});
    bool signalled = false;
    for (;;)
    {
        // Checked before the deadline, so a signal wins over a time-out that falls due together
        // with it.
        if (event.signalled)
        {
            event.signalled = false;
            signalled = true;
            break;
        }
        if (milliseconds >= 0 && m_nowMs >= deadline)
            break;
        self->asleep = true;
        m_idle.notify_all();
        m_wake.wait(lock);
    }
    m_waiters.erase(self);
    return signalled;
}

int CBJManualTransactionClock::Sleepers() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    int n = 0;
    for (const Waiter& w : m_waiters)
        n += w.asleep ? 1 : 0;
    return n;
}

bool CBJManualTransactionClock::AwaitIdle(int sleepers, long realTimeoutMs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_idle.wait_for(lock, std::chrono::milliseconds(realTimeoutMs), [&] {
        int n = 0;
        for (const Waiter& w : m_waiters)
            n += w.asleep ? 1 : 0;
        return n >= sleepers;
    });
}

} // namespace transaction
} // namespace blackjack
