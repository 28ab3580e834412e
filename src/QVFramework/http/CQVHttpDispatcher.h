#pragma once
#include "QVFramework/jobs/JobDispatcherImpl.h"

#include <vector>

namespace QVFramework {

class CQVHttp;

// The HTTP client's job queue: decides after each try whether the job is done, failed,
// interrupted or tried again, and raises the caller's callback event.
class CQVHttpDispatcher : public JobDispatcherImpl<CQVHttp>
{
public:
    CQVHttpDispatcher();
    ~CQVHttpDispatcher() override;

    // Removes every job the worker has not taken yet, under the queue mutex.
    std::vector<JobEntry> TakePendingJobs();

protected:
    int JobPreExecute(JobParamSet set) override;
    int JobPostExecute(JobParamSet set) override;

private:
    void Callback(const JobParamSet& set);
};

} // namespace QVFramework
