/*
 * Hands out the job's three shared pointers by value, so a caller's copy keeps the object alive on
 * its own.
 */
#include "QVFramework/jobs/JobParamSet.h"

namespace QVFramework
{

// All three pointers start null; the dispatcher skips a set without a tracker.
JobParamSet::JobParamSet() {}

JobParamSet::JobParamSet(const JobTrackerPtr& tracker, const JobParamPtr& output, const JobParamPtr& input)
    : m_spTracker(tracker), m_spOutput(output), m_spInput(input)
{
}

JobTrackerPtr JobParamSet::tracker() const
{
    return m_spTracker;
}

JobParamPtr JobParamSet::output() const
{
    return m_spOutput;
}

JobParamPtr JobParamSet::input() const
{
    return m_spInput;
}

} // namespace QVFramework
