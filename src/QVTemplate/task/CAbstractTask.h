#pragma once
#include <Poco/AtomicCounter.h>
#include <Poco/AutoPtr.h>

#include <atomic>

namespace QVTemplate
{
namespace task
{

// A counted piece of background work with a process-unique 64-bit id. Workers call Run and
// then TaskCompeleted on the same thread; carriers use tasks only as payloads.
class CAbstractTask
{
public:
    explicit CAbstractTask(const long long& taskId);
    CAbstractTask(const CAbstractTask&) = delete;
    CAbstractTask& operator=(const CAbstractTask&) = delete;

    virtual ~CAbstractTask();
    virtual int Run() = 0;
    virtual void TaskCompeleted(int result) = 0;
    virtual long long GetTaskId() const;
    virtual long long GetTaskId();
    virtual void duplicate();
    virtual void release();

    // A stopped task that has not started yet is never run; a running one may read IsStop().
    void Stop();
    bool IsStop() const;

    int referenceCount() const;

    // The next id of the process, starting at 1; safe from any thread.
    static long long GenerateTaskId();

private:
    std::atomic<bool> m_bStop;
    Poco::AtomicCounter m_refCount;
    const long long m_llTaskId;

    static std::atomic<long long> s_llLastTaskId;
};

typedef Poco::AutoPtr<CAbstractTask> CAbstractTaskPtr;

} // namespace task
} // namespace QVTemplate
