#pragma once

#include <Poco/SharedPtr.h>

#include <condition_variable>
#include <list>
#include <mutex>

namespace blackjack {
namespace transaction {

// Auto-reset wake event of a scheduler loop. Its timed waits are measured by the clock that made
// it, so tests can run the loops' time-outs on a manual clock instead of the wall clock.
class IBJWakeEvent
{
public:
    virtual ~IBJWakeEvent() {}
    virtual void Set() = 0;
    virtual void Reset() = 0;
    // Waits at most `milliseconds` of the clock (negative: no limit); true when signalled.
    // A signal given while nobody waits stays set and ends the next wait at once.
    virtual bool Wait(long milliseconds) = 0;
};

class CBJTransactionClock
{
public:
    virtual ~CBJTransactionClock() {}
    virtual long long NowMs() const = 0;
    virtual Poco::SharedPtr<IBJWakeEvent> CreateWakeEvent() = 0;

    static Poco::SharedPtr<CBJTransactionClock> System();
};

class CBJSystemTransactionClock : public CBJTransactionClock
{
public:
    long long NowMs() const override;
    Poco::SharedPtr<IBJWakeEvent> CreateWakeEvent() override;
};

// Time moves only by Advance. AwaitIdle lets a test wait (with a real time-out) until the loops
// have handled what they were woken for and sleep again.
class CBJManualTransactionClock : public CBJTransactionClock
{
public:
    explicit CBJManualTransactionClock(long long startMs = 0);
    ~CBJManualTransactionClock() override;

    long long NowMs() const override;
    Poco::SharedPtr<IBJWakeEvent> CreateWakeEvent() override;

    void Advance(long long milliseconds);
    // True once at least `sleepers` waits are asleep with nothing pending; false after the time-out.
    bool AwaitIdle(int sleepers, long realTimeoutMs = 5000);
    int Sleepers() const;

private:
    class CEvent;
    friend class CEvent;
    struct Waiter
    {
        CEvent* event;
        bool asleep;
    };

    bool Wait(CEvent& event, long milliseconds);
    void Set(CEvent& event);

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    long long m_nowMs;
    std::list<Waiter> m_waiters;
};

} // namespace transaction
} // namespace blackjack
