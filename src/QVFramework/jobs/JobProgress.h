#pragma once
#include <Poco/Mutex.h>

namespace QVFramework
{

// Progress of one job in percent, written by the job body and read by anyone.
class JobProgress
{
public:
    JobProgress();
    JobProgress(const JobProgress&) = delete;
    JobProgress& operator=(const JobProgress&) = delete;

    float get() const;
    void set(float percent);

private:
    float m_fPercent;
    mutable Poco::Mutex m_mutex;
};

} // namespace QVFramework
