#pragma once
#include "QVFramework/jobs/JobProgress.h"
#include "QVFramework/jobs/JobState.h"

#include <Poco/Event.h>
#include <Poco/SharedPtr.h>

namespace QVFramework
{

// Completion signal of one job: set exactly once, when the job has finished and its
// callbacks have run. Waiting after that returns at once.
class JobTracker
{
public:
    JobTracker();
    JobTracker(const JobTracker&) = delete;
    JobTracker& operator=(const JobTracker&) = delete;

    // Stores from + (to - from) / 100 * percent, then asks the gate. When the job has been
    // stopped the progress becomes 100 and the answer is false.
    bool SetProgressAndContinue(float from, float to, float percent);

    void setDone();
    bool isDone() const;
    void wait() const;
    // False when the job has not finished within the time given.
    bool tryWait(long milliseconds) const;

    JobState& state();
    JobProgress& progress();
    const JobProgress& progress() const;

private:
    mutable Poco::Event m_done;
    JobState m_state;
    JobProgress m_progress;
};

typedef Poco::SharedPtr<JobTracker> JobTrackerPtr;

} // namespace QVFramework
