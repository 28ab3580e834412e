#pragma once
#include "QVFramework/jobs/JobParamBase.h"
#include "QVFramework/jobs/JobTracker.h"

namespace QVFramework
{

// What the caller who queued a job keeps: the job's tracker and its output record.
class JobOutput
{
public:
    JobOutput();
    JobOutput(const JobTrackerPtr& tracker, const JobParamPtr& output);

    // Blocks until the job has finished (at once when there is no tracker).
    void wait() const;
    // Bounded form of wait(): false when the job is still unfinished after the time given,
    // in which case the output record must not be read yet.
    bool tryWait(long milliseconds) const;

    // The output record; cast it to the client's own output type. Valid while this handle lives.
    JobParamBase* data() const;

    JobTrackerPtr tracker() const;

private:
    JobTrackerPtr m_spTracker;
    JobParamPtr m_spOutput;
};

} // namespace QVFramework
