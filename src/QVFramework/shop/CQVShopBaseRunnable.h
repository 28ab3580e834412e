#pragma once
#include <Poco/Condition.h>
#include <Poco/Mutex.h>
#include <Poco/Runnable.h>
#include <Poco/SharedPtr.h>
#include <Poco/Thread.h>

#include <atomic>

namespace QVFramework {

// An asynchronous shop operation: a thread of its own that asks Java for something and sleeps on
// the condition until a Java callback has stored the answer (or the answer time-out passes).
class CQVShopBaseRunnable : public Poco::Runnable
{
public:
    ~CQVShopBaseRunnable() override;

    // Upper bound of every wait for a Java answer; generous, because it covers the user's time in
    // the store's own screens.
    static void SetAnswerTimeout(long milliseconds);
    static long GetAnswerTimeout();

protected:
    // Both with m_mutex held. Begin before the Java call; WaitForAnswer after it: true when the
    // answer is (or already was) stored, false when the time-out passed (no answer is taken later).
    void BeginWait();
    bool WaitForAnswer();
    // In a callback, with m_mutex held: true when this object takes the answer.
    bool TakeAnswer();
    void StartThread(Poco::Runnable& target);

    Poco::Condition m_condition;
    Poco::Mutex m_mutex;
    Poco::SharedPtr<Poco::Thread> m_pThread;

private:
    bool m_bWaiting = false;
    bool m_bAnswered = false;
    bool m_bTimedOut = false;
    static std::atomic<long> s_lAnswerTimeoutMs;
};

} // namespace QVFramework
