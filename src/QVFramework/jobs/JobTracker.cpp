/*
 * Joins a job's completion event, continue gate and progress value: the body reports and asks
 * through SetProgressAndContinue(), the dispatcher calls setDone(), and waiters block on the
 * event.
 */
#include "QVFramework/jobs/JobTracker.h"

namespace QVFramework
{

JobTracker::JobTracker() : m_done(Poco::Event::EVENT_MANUALRESET) {}

bool JobTracker::SetProgressAndContinue(float from, float to, float percent)
{
    // Maps a step's own percentage into its share of the whole: from 20, to 60 and percent 50 give
    // 20 + 40 / 100 * 50 = 40.
    double value = double(from) + (double(to) - double(from)) / 100.0 * double(percent);
    m_progress.set(static_cast<float>(value));
    if (!m_state.isContinue())
    {
        m_progress.set(100.0f);
        return false;
    }
    return true;
}

void JobTracker::setDone()
{
    m_done.set();
}

bool JobTracker::isDone() const
{
    // A zero timeout only polls; the event is manual-reset, so polling does not use up the signal.
    return m_done.tryWait(0);
}

void JobTracker::wait() const
{
    m_done.wait();
}

bool JobTracker::tryWait(long milliseconds) const
{
    return m_done.tryWait(milliseconds);
}

JobState& JobTracker::state()
{
    return m_state;
}

JobProgress& JobTracker::progress()
{
    return m_progress;
}

const JobProgress& JobTracker::progress() const
{
    return m_progress;
}

} // namespace QVFramework
