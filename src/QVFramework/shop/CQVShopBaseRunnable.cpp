#include "QVFramework/shop/CQVShopBaseRunnable.h"

#include <Poco/Timestamp.h>

namespace QVFramework {

std::atomic<long> CQVShopBaseRunnable::s_lAnswerTimeoutMs(10L * 60L * 1000L);

CQVShopBaseRunnable::~CQVShopBaseRunnable()
{
    // The Java callback that drops the last reference may run while this object's thread is
    // still on its way out of run(): let it finish before the thread object goes. Never from
    // the thread itself.
    if (m_pThread && Poco::Thread::current() != m_pThread.get())
        m_pThread->join();
}

void CQVShopBaseRunnable::SetAnswerTimeout(long milliseconds)
{
    s_lAnswerTimeoutMs = milliseconds > 0 ? milliseconds : 1;
}

long CQVShopBaseRunnable::GetAnswerTimeout()
{
    return s_lAnswerTimeoutMs.load();
}

void CQVShopBaseRunnable::BeginWait()
{
    m_bWaiting = true;
}

bool CQVShopBaseRunnable::WaitForAnswer()
{
    // An answer stored during the Java call itself (same thread, recursive mutex) ends it at once.
    Poco::Timestamp start;
    const Poco::Timestamp::TimeDiff budget = static_cast<Poco::Timestamp::TimeDiff>(GetAnswerTimeout()) * 1000;
    while (!m_bAnswered)
    {
        const Poco::Timestamp::TimeDiff left = budget - start.elapsed();
        if (left <= 0 || !m_condition.tryWait(m_mutex, static_cast<long>(left / 1000) + 1))
        {
            if (m_bAnswered)
                break;
            if (start.elapsed() < budget)
                continue;
            m_bTimedOut = true;
            m_bWaiting = false;
            return false;
        }
    }
    m_bWaiting = false;
    return true;
}

bool CQVShopBaseRunnable::TakeAnswer()
{
    if (!m_bWaiting || m_bAnswered || m_bTimedOut)
        return false;
    m_bAnswered = true;
    m_condition.broadcast();
    return true;
}

void CQVShopBaseRunnable::StartThread(Poco::Runnable& target)
{
    m_pThread = new Poco::Thread();
    m_pThread->start(target);
}

} // namespace QVFramework
