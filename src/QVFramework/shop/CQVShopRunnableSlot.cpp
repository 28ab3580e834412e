/*
 * Keeps one operation object and counts the runs under way, both under one mutex. SetIfEmpty
 * installs an object and adds a run, Release empties the slot while that run goes on, and Finish
 * ends the run. WaitUntilEmpty waits until the slot is empty and the count is 0.
 */
#include "QVFramework/shop/CQVShopRunnableSlot.h"

#include <chrono>

namespace QVFramework {

CQVShopRunnableSlot::Ptr CQVShopRunnableSlot::Get()
{
    std::lock_guard<std::mutex> l(m_mutex);
    return m_pThis;
}

bool CQVShopRunnableSlot::IsSet()
{
    std::lock_guard<std::mutex> l(m_mutex);
    return !m_pThis.isNull();
}

bool CQVShopRunnableSlot::SetIfEmpty(const Ptr& obj)
{
    std::lock_guard<std::mutex> l(m_mutex);
    if (!m_pThis.isNull())
        return false;
    m_pThis = obj;
    ++m_iRuns;
    return true;
}

CQVShopRunnableSlot::Ptr CQVShopRunnableSlot::Hold(const Poco::Runnable* obj)
{
    std::lock_guard<std::mutex> l(m_mutex);
    return m_pThis.get() == obj ? m_pThis : Ptr();
}

// The caller must hold m_mutex, which is not recursive.
CQVShopRunnableSlot::Ptr CQVShopRunnableSlot::Take(const Poco::Runnable* obj)
{
    Ptr taken;
    if (m_pThis.get() == obj)
        taken.swap(m_pThis);
    return taken;
}

void CQVShopRunnableSlot::Release(const Poco::Runnable* obj)
{
    // Declared outside the block so that a destructor run by the last reference does not execute
    // under the lock.
    Ptr last;
    {
        std::lock_guard<std::mutex> l(m_mutex);
        last = Take(obj);
        m_cv.notify_all();
    }
}

void CQVShopRunnableSlot::Finish(const Poco::Runnable* obj)
{
    Ptr last;
    {
        std::lock_guard<std::mutex> l(m_mutex);
        last = Take(obj);
        // Still due after Release: with A released and B installed the count is 2, and A's Finish
        // lowers it to 1 without touching B.
        if (m_iRuns > 0)
            --m_iRuns;
        m_cv.notify_all();
    }
    // last goes here, outside the lock: the object and its thread object may be released; the
    // running thread is detached and touches nothing of them afterwards.
}

bool CQVShopRunnableSlot::WaitUntilEmpty(long milliseconds)
{
    std::unique_lock<std::mutex> l(m_mutex);
    return m_cv.wait_for(l, std::chrono::milliseconds(milliseconds),
                         [this] { return m_pThis.isNull() && m_iRuns == 0; });
}

} // namespace QVFramework
