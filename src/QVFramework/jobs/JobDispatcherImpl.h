#pragma once
#include "QVFramework/jobs/JobDispatcher.h"
#include "QVFramework/jobs/JobQueueParam.h"
#include "QVFramework/logging/QVLoggerUtil.h"

#include <Poco/Exception.h>
#include <Poco/Thread.h>

#include <climits>
#include <exception>
#include <string>

namespace QVFramework
{

// The dispatcher's loop body with overridable hooks. A concrete dispatcher derives from it,
// overrides the hooks it needs and calls _shutdown() from its own destructor.
template <class T> class JobDispatcherImpl : public JobDispatcher<JobQueueParam<T>>
{
public:
    typedef JobDispatcher<JobQueueParam<T>> Base;
    typedef typename Base::QueuedPtr QueuedPtr;
    typedef typename Base::JobEntry JobEntry;

    // What JobPreExecute and JobPostExecute answer.
    enum EJobAnswer
    {
        JOB_DONE = 0,
        JOB_FAILED = 1,
        JOB_RETRY = 2,
        JOB_INTERRUPTED = 4,
    };

    // Pause after a completed or retried job.
    static constexpr long kPacingMilliseconds = 10;

    explicit JobDispatcherImpl(const std::string& threadName = "JobDispatcher")
        : Base(threadName), m_iJobId(0)
    {
    }

    ~JobDispatcherImpl() override { this->_shutdown(); }

protected:
    // Ids run 1, 2, 3 ...; after the largest int the count starts again at 1, so a
    // long-lived dispatcher never starts refusing jobs.
    int _getNextJobID() override
    {
        m_iJobId = (m_iJobId == INT_MAX) ? 1 : m_iJobId + 1;
        return m_iJobId;
    }

    bool _runActivityImpl() override
    {
        JobEntry entry;
        if (!PopJob(entry))
        {
            Poco::Thread::yield();
            // A stop that came after the pop has already set the wake event, one that came
            // before is seen here; either way the worker does not sleep through it.
            if (this->_isActivityStopped())
                return false;
            this->m_wakeEvent.wait();
            return true;
        }
        if (entry.second.isNull())
            return true;
        JobParamSet set = entry.second->params();
        if (set.tracker().isNull())
            return true;

        try
        {
            if (JobPreExecute(set) == JOB_RETRY)
            {
                Requeue(entry.second, set);
                Poco::Thread::sleep(kPacingMilliseconds);
                return true;
            }
            entry.second->invoke(set);
            switch (JobPostExecute(set))
            {
            case JOB_RETRY:
                Requeue(entry.second, set);
                Poco::Thread::sleep(kPacingMilliseconds);
                break;
            case JOB_INTERRUPTED:
                set.tracker()->setDone();
                break;
            case JOB_FAILED:
                set.tracker()->setDone();
                Poco::Thread::yield();
                break;
            default:
                set.tracker()->setDone();
                Poco::Thread::sleep(kPacingMilliseconds);
                break;
            }
        }
        catch (Poco::Exception& e)
        {
            Fail(entry.first, set, e.displayText().c_str());
        }
        catch (std::exception& e)
        {
            Fail(entry.first, set, e.what());
        }
        catch (...)
        {
            Fail(entry.first, set, "unknown exception");
        }
        return true;
    }

    // Hooks, called by the worker only.
    virtual int JobPreExecute(JobParamSet /*set*/) { return JOB_DONE; }
    virtual int JobPostExecute(JobParamSet /*set*/) { return JOB_DONE; }
    virtual bool PopJob(JobEntry& entry) { return this->_popJob(entry); }
    virtual int AddJob(const QueuedPtr& job) { return this->addJob(job); }

    int m_iJobId; // guarded by the queue mutex

private:
    void Requeue(const QueuedPtr& job, const JobParamSet& set)
    {
        // A job that cannot be queued again would leave its waiters waiting for good.
        if (AddJob(job) <= 0)
        {
            QV_LOG_ERROR("job could not be queued again; finished as failed");
            set.tracker()->setDone();
        }
    }

    // A job body or hook that throws is finished as failed so its waiters are released, and
    // the worker goes on with the next job.
    void Fail(int jobId, const JobParamSet& set, const char* what)
    {
        QV_LOG_ERROR("job %d failed with an exception: %s", jobId, what);
        set.tracker()->setDone();
        Poco::Thread::yield();
    }
};

} // namespace QVFramework
