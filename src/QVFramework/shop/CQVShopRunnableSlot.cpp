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
    return true;
}

void CQVShopRunnableSlot::Clear()
{
    Ptr last;
    {
        std::lock_guard<std::mutex> l(m_mutex);
        last.swap(m_pThis);
        m_cv.notify_all();
    }
    // last goes here, outside the lock: the object and its thread object are released; the
    // running thread is detached and touches nothing of them afterwards.
}

bool CQVShopRunnableSlot::WaitUntilEmpty(long milliseconds)
{
    std::unique_lock<std::mutex> l(m_mutex);
    return m_cv.wait_for(l, std::chrono::milliseconds(milliseconds), [this] { return m_pThis.isNull(); });
}

} // namespace QVFramework
