/*
 * Guards one float with a mutex for use across threads; it starts at 0 and is not clamped.
 */
#include "QVFramework/jobs/JobProgress.h"

namespace QVFramework
{

JobProgress::JobProgress() : m_fPercent(0.0f) {}

float JobProgress::get() const
{
    Poco::Mutex::ScopedLock lock(m_mutex);
    return m_fPercent;
}

void JobProgress::set(float percent)
{
    Poco::Mutex::ScopedLock lock(m_mutex);
    m_fPercent = percent;
}

} // namespace QVFramework
