#pragma once
#include "QVTemplate/task/CAbstractTask.h"

#include <Poco/Condition.h>
#include <Poco/Mutex.h>
#include <Poco/Runnable.h>
#include <Poco/Thread.h>

#include <map>
#include <queue>

namespace QVTemplate
{
namespace task
{

// One worker thread with its own first-in-first-out queue. A task counts against the worker
// from AddTask until its completion hook has returned.
class CTaskOperatorImplAndroid : public Poco::Runnable
{
public:
    // Result handed to TaskCompeleted when Run throws.
    static constexpr int kRunExceptionResult = -4;

    explicit CTaskOperatorImplAndroid(int index = 0);
    // Sets the closing flag, wakes the thread and joins it; queued tasks are released unrun.
    ~CTaskOperatorImplAndroid() override;
    void run() override;

    void Start();
    void AddTask(CAbstractTaskPtr task);
    int TaskCount();
    CAbstractTaskPtr GetTask(const long long& taskId) const;
    // Marks every task of this worker stopped and empties the queue.
    void Close();

    int GetIndex() const { return m_iIndex; }

private:
    void RunTaskAction();
    void Forget(const CAbstractTaskPtr& task);

    std::map<long long, CAbstractTaskPtr> m_taskMap;
    std::queue<CAbstractTaskPtr> m_taskQueue;
    mutable Poco::Mutex m_mutex;
    Poco::Thread m_thread;
    Poco::Condition m_condition;
    bool m_bClosing;
    bool m_bStarted;
    int m_iIndex;
};

} // namespace task
} // namespace QVTemplate
