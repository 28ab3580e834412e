#pragma once
#include "QVFramework/jobs/JobParamBase.h"
#include "QVFramework/jobs/JobTracker.h"

namespace QVFramework
{

// The shared parameters of one job: tracker, output record, input record. Copies share the
// three objects.
class JobParamSet
{
public:
    JobParamSet();
    JobParamSet(const JobTrackerPtr& tracker, const JobParamPtr& output, const JobParamPtr& input);

    JobTrackerPtr tracker() const;
    JobParamPtr output() const;
    JobParamPtr input() const;

private:
    JobTrackerPtr m_spTracker;
    JobParamPtr m_spOutput;
    JobParamPtr m_spInput;
};

} // namespace QVFramework
