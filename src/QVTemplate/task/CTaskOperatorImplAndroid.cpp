/*
 * Runs one worker thread over its own tasks. AddTask puts a task both in a queue, which sets the
 * running order, and in a map by id, which serves the load count and lookups. The thread takes the
 * front task, runs it outside the lock, reports the result through TaskCompeleted and only then
 * drops it from the map. One mutex guards the queue, the map and the flags, and the condition
 * wakes the thread for new work or for closing. Tasks added before Start wait in the queue.
 */
#include "QVTemplate/task/CTaskOperatorImplAndroid.h"

#include "QVFramework/logging/QVLoggerUtil.h"

#include <Poco/Exception.h>

#include <exception>
#include <string>
#include <vector>

namespace QVTemplate
{
namespace task
{

CTaskOperatorImplAndroid::CTaskOperatorImplAndroid(int index)
    : m_thread("TaskWorker-" + std::to_string(index)), m_bClosing(false), m_bStarted(false), m_iIndex(index)
{
}

CTaskOperatorImplAndroid::~CTaskOperatorImplAndroid()
{
    {
        Poco::Mutex::ScopedLock lock(m_mutex);
        // Set under the lock, so the worker cannot test the flag, miss the broadcast and then go
        // to sleep.
        m_bClosing = true;
        m_condition.broadcast();
    }
    if (m_bStarted)
        m_thread.join();
}

void CTaskOperatorImplAndroid::Start()
{
    // The new thread takes this mutex first in run(), so it does no work until m_bStarted is set.
    Poco::Mutex::ScopedLock lock(m_mutex);
    if (m_bStarted)
        return;
    m_thread.start(*this);
    m_bStarted = true;
}

void CTaskOperatorImplAndroid::AddTask(CAbstractTaskPtr task)
{
    if (task.isNull())
        return;
    Poco::Mutex::ScopedLock lock(m_mutex);
    if (m_bClosing)
        return;
    // A later task with the same id replaces the earlier one in the map while both stay queued:
    // two tasks with id 5 give a count of 1 and two queue entries.
    m_taskMap[task->GetTaskId()] = task;
    m_taskQueue.push(task);
    m_condition.signal();
}

int CTaskOperatorImplAndroid::TaskCount()
{
    Poco::Mutex::ScopedLock lock(m_mutex);
    return static_cast<int>(m_taskMap.size());
}

CAbstractTaskPtr CTaskOperatorImplAndroid::GetTask(const long long& taskId) const
{
    Poco::Mutex::ScopedLock lock(m_mutex);
    auto it = m_taskMap.find(taskId);
    return it == m_taskMap.end() ? CAbstractTaskPtr() : it->second;
}

// Leaves m_bClosing alone, so the thread keeps running and tasks added later are still accepted.
void CTaskOperatorImplAndroid::Close()
{
    std::vector<CAbstractTaskPtr> dropped; // released after the lock
    Poco::Mutex::ScopedLock lock(m_mutex);
    // Also reaches the running task, which has left the queue; its entry stays until RunTaskAction
    // forgets it.
    for (auto& entry : m_taskMap)
        entry.second->Stop();
    // A task taken off the queue here will never reach the loop, so it must not keep
    // counting against this worker either.
    while (!m_taskQueue.empty())
    {
        CAbstractTaskPtr task = m_taskQueue.front();
        m_taskQueue.pop();
        // Needed for a queued task whose map entry was replaced by a later one with the same id;
        // the loop above misses it.
        task->Stop();
        auto it = m_taskMap.find(task->GetTaskId());
        if (it != m_taskMap.end() && it->second.get() == task.get())
            m_taskMap.erase(it);
        dropped.push_back(task);
    }
}

void CTaskOperatorImplAndroid::run()
{
    for (;;)
    {
        {
            // Released before RunTaskAction: Poco::Mutex is recursive, so an outer lock would stay
            // held through the wait there and block AddTask.
            Poco::Mutex::ScopedLock lock(m_mutex);
            if (m_bClosing)
                break;
        }
        RunTaskAction();
    }
}

void CTaskOperatorImplAndroid::RunTaskAction()
{
    CAbstractTaskPtr task;
    {
        Poco::Mutex::ScopedLock lock(m_mutex);
        // The wait gives up the mutex while asleep; the queue is tested again after each wake-up,
        // since waking alone does not prove there is work.
        while (m_taskQueue.empty() && !m_bClosing)
            m_condition.wait(m_mutex);
        // Still empty means the wait ended for closing; run() then sees the flag and leaves its
        // loop.
        if (m_taskQueue.empty())
            return;
        task = m_taskQueue.front();
        m_taskQueue.pop();
    }
    const long long taskId = task->GetTaskId();
    // A task stopped while queued is forgotten without Run or TaskCompeleted being called.
    if (task->IsStop())
    {
        Forget(task);
        return;
    }

    QV_LOG_DEBUG("TaskOperatorImpl_android::RunTaskAction; start task %lld on worker %d", taskId, m_iIndex);
    // Stays -4 if Run throws, so the completion hook is told of the failure too.
    int result = kRunExceptionResult;
    // A throwing task is reported as failed; its worker goes on with the next one.
    try
    {
        result = task->Run();
    }
    catch (Poco::Exception& e)
    {
        QV_LOG_ERROR("task %lld threw in Run on worker %d: %s", taskId, m_iIndex, e.displayText().c_str());
    }
    catch (std::exception& e)
    {
        QV_LOG_ERROR("task %lld threw in Run on worker %d: %s", taskId, m_iIndex, e.what());
    }
    catch (...)
    {
        QV_LOG_ERROR("task %lld threw in Run on worker %d", taskId, m_iIndex);
    }
    QV_LOG_DEBUG("TaskOperatorImpl_android::RunTaskAction; end task %lld on worker %d, result %d", taskId,
                 m_iIndex, result);

    // Has its own try block so that a throwing completion hook still gets to Forget; otherwise the
    // task would go on counting against this worker.
    try
    {
        task->TaskCompeleted(result);
    }
    catch (Poco::Exception& e)
    {
        QV_LOG_ERROR("task %lld threw in TaskCompeleted: %s", taskId, e.displayText().c_str());
    }
    catch (std::exception& e)
    {
        QV_LOG_ERROR("task %lld threw in TaskCompeleted: %s", taskId, e.what());
    }
    catch (...)
    {
        QV_LOG_ERROR("task %lld threw in TaskCompeleted", taskId);
    }
    QV_LOG_DEBUG("TaskOperatorImpl_android::RunTaskAction; TaskCompeleted");
    Forget(task);
}

void CTaskOperatorImplAndroid::Forget(const CAbstractTaskPtr& task)
{
    Poco::Mutex::ScopedLock lock(m_mutex);
    // Only this task's entry: a later task given the same id keeps its own.
    auto it = m_taskMap.find(task->GetTaskId());
    if (it != m_taskMap.end() && it->second.get() == task.get())
        m_taskMap.erase(it);
}

} // namespace task
} // namespace QVTemplate
