/*
 * Lets the caller wait for a queued job through its tracker and then read the output record; both
 * are held by shared pointer.
 */
#include "QVFramework/jobs/JobOutput.h"

namespace QVFramework
{

JobOutput::JobOutput() {}

JobOutput::JobOutput(const JobTrackerPtr& tracker, const JobParamPtr& output)
    : m_spTracker(tracker), m_spOutput(output)
{
}

void JobOutput::wait() const
{
    if (!m_spTracker.isNull())
        m_spTracker->wait();
}

bool JobOutput::tryWait(long milliseconds) const
{
    // No tracker means nothing to wait for, so the answer is "finished".
    if (m_spTracker.isNull())
        return true;
    return m_spTracker->tryWait(milliseconds);
}

JobParamBase* JobOutput::data() const
{
    // get() on a const SharedPtr yields a pointer to const, hence the cast.
    return const_cast<JobParamBase*>(m_spOutput.get());
}

JobTrackerPtr JobOutput::tracker() const
{
    return m_spTracker;
}

} // namespace QVFramework
