#include "QVTemplate/iap/CShopWaitClock.h"

#include <Poco/Timestamp.h>

namespace QVTemplate { namespace iap {

namespace {

class CSteadyShopWaitClock : public CShopWaitClock
{
public:
    bool Wait(Poco::Condition& condition, Poco::Mutex& mutex, long milliseconds,
              const std::function<bool()>& answered) override
    {
        Poco::Timestamp start;
        const Poco::Timestamp::TimeDiff budget = static_cast<Poco::Timestamp::TimeDiff>(milliseconds) * 1000;
        while (!answered())
        {
            const Poco::Timestamp::TimeDiff left = budget - start.elapsed();
            if (left <= 0)
                return false;
            condition.tryWait(mutex, static_cast<long>(left / 1000) + 1);
        }
        return true;
    }
};

// The caller's mutex and the clock's, given up together while the condition takes the waiter in,
// so an Advance between the deadline check and the sleep still wakes it.
class CBothLocks
{
public:
    CBothLocks(Poco::Mutex& outer, std::unique_lock<std::mutex>& clock) : m_outer(outer), m_clock(clock) {}
    void lock()
    {
        m_outer.lock();
        m_clock.lock();
    }
    void unlock()
    {
        m_clock.unlock();
        m_outer.unlock();
    }

private:
    Poco::Mutex& m_outer;
    std::unique_lock<std::mutex>& m_clock;
};

std::mutex s_currentMutex;

// Never destroyed: a worker that is not joined may still ask for it while the process exits.
std::shared_ptr<CShopWaitClock>& Installed()
{
    static std::shared_ptr<CShopWaitClock>* const s_pClock = new std::shared_ptr<CShopWaitClock>();
    return *s_pClock;
}

} // namespace

void CShopWaitClock::Install(const std::shared_ptr<CShopWaitClock>& clock)
{
    std::lock_guard<std::mutex> lock(s_currentMutex);
    Installed() = clock;
}

std::shared_ptr<CShopWaitClock> CShopWaitClock::Current()
{
    std::lock_guard<std::mutex> lock(s_currentMutex);
    if (!Installed())
    {
        static const std::shared_ptr<CShopWaitClock>* const s_pSteady =
            new std::shared_ptr<CShopWaitClock>(new CSteadyShopWaitClock());
        return *s_pSteady;
    }
    return Installed();
}

bool CManualShopWaitClock::Wait(Poco::Condition& condition, Poco::Mutex& mutex, long milliseconds,
                                const std::function<bool()>& answered)
{
    std::unique_lock<std::mutex> clock(m_mutex);
    const long long deadline = m_llNowMs + milliseconds;
    auto self = m_waiters.insert(m_waiters.end(), Waiter{&condition, false});
    bool done = false;
    for (;;)
    {
        if (answered())
        {
            done = true;
            break;
        }
        if (m_llNowMs >= deadline)
            break;
        self->asleep = true;
        CBothLocks both(mutex, clock);
        condition.wait(both);
        self->asleep = false;
    }
    m_waiters.erase(self);
    return done;
}

void CManualShopWaitClock::Advance(long milliseconds)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_llNowMs += milliseconds;
    // Under the clock's lock: a waiter leaves the list, and its condition can go, only with it.
    for (Waiter& waiter : m_waiters)
    {
        waiter.asleep = false;
        waiter.condition->broadcast();
    }
}

int CManualShopWaitClock::Sleepers() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    int asleep = 0;
    for (const Waiter& waiter : m_waiters)
        asleep += waiter.asleep ? 1 : 0;
    return asleep;
}

}} // namespace QVTemplate::iap
