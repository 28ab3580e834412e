/*
 * Holds two owned objects behind one mutex: each setter swaps its pointer under the lock and
 * deletes the old object only afterwards, so a pointer from a getter stays good only until its
 * slot is replaced.
 */
#include "QVFramework/util/QVUtility.h"

namespace QVFramework {

QVUtility::QVUtility() : m_pUserDefault(nullptr), m_pHttp(nullptr) {}

QVUtility::~QVUtility()
{
    delete m_pHttp;
    delete m_pUserDefault;
}

IQVUserDefault* QVUtility::GetQVUserDefault()
{
    Poco::FastMutex::ScopedLock lock(m_mutex);
    return m_pUserDefault;
}

void QVUtility::SetQVUserDefault(IQVUserDefault* store)
{
    IQVUserDefault* old;
    {
        Poco::FastMutex::ScopedLock lock(m_mutex);
        old = m_pUserDefault;
        m_pUserDefault = store;
    }
    // Deleted outside the lock because the mutex is not recursive: a destructor that called back
    // into this holder would otherwise deadlock.
    if (old != store)
        delete old;
}

IQVHttp* QVUtility::GetQVHttp()
{
    Poco::FastMutex::ScopedLock lock(m_mutex);
    return m_pHttp;
}

void QVUtility::SetQVHttp(IQVHttp* http)
{
    IQVHttp* old;
    {
        Poco::FastMutex::ScopedLock lock(m_mutex);
        old = m_pHttp;
        m_pHttp = http;
    }
    // Setting the same client again must not delete the one now installed.
    if (old != http)
        delete old;
}

} // namespace QVFramework
