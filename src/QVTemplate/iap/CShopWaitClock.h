#pragma once
#include <Poco/Condition.h>
#include <Poco/Mutex.h>

#include <functional>
#include <list>
#include <memory>
#include <mutex>

namespace QVTemplate { namespace iap {

// What a store task measures its wait for the shop by: the steady clock, or one a test moves by
// hand so that a shop that never answers times out without the test waiting for it.
class CShopWaitClock
{
public:
    virtual ~CShopWaitClock() = default;

    // With `mutex` held (once): waits on `condition` until `answered()` holds or `milliseconds`
    // of this clock have passed; true when answered. Whoever answers takes `mutex`, changes
    // what `answered` reads and signals `condition`.
    virtual bool Wait(Poco::Condition& condition, Poco::Mutex& mutex, long milliseconds,
                      const std::function<bool()>& answered) = 0;

    // The clock of the tasks made from now on; null puts the steady clock back.
    static void Install(const std::shared_ptr<CShopWaitClock>& clock);
    static std::shared_ptr<CShopWaitClock> Current();
};

// Time moves only by Advance.
class CManualShopWaitClock : public CShopWaitClock
{
public:
    bool Wait(Poco::Condition& condition, Poco::Mutex& mutex, long milliseconds,
              const std::function<bool()>& answered) override;
    // Wakes every wait to look at the new time.
    void Advance(long milliseconds);
    // Waits asleep on this clock with nothing left to look at (a wait that an Advance woke
    // counts again once it found its time not up).
    int Sleepers() const;

private:
    struct Waiter
    {
        Poco::Condition* condition;
        bool asleep;
    };

    mutable std::mutex m_mutex;
    long long m_llNowMs = 0;
    std::list<Waiter> m_waiters;
};

}} // namespace QVTemplate::iap
