/*
 * Holds the process-wide worker tables and decides which worker gets a task. AddTask finds the
 * pool type from the task id, asks GetIndex for the least loaded worker and queues the task there;
 * GetTask walks the same pool to find a task by id. init has to come first, which the task
 * manager's constructor sees to: before it, AddTask drops the task and lookups find nothing. The
 * pool tables are filled once, while the table from id to type changes later and has its own
 * mutex.
 */
#include "QVTemplate/task/CWorkerContainer.h"

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/task/CBaseTask.h"
#include "QVTemplate/task/CTaskOperatorImplAndroid.h"

#include <Poco/Mutex.h>

#include <mutex>

namespace QVTemplate
{
namespace task
{

std::map<TaskType, int>* CWorkerContainer::s_pThreadCountMap = nullptr;
std::map<TaskType, CWorkerContainer::WorkerList>* CWorkerContainer::s_pThreadMap = nullptr;
std::map<long long, TaskType>* CWorkerContainer::s_pTaskType = nullptr;

namespace
{
std::once_flag s_initOnce;
// MapTaskID may write while AddTask reads.
Poco::FastMutex s_taskTypeMutex;
// Starting value for the search for a minimum: a count of 9999 or more never beats it, and index 0
// is then kept.
const int kNoBest = 9999;
} // namespace

void CWorkerContainer::init()
{
    // The workers live until the process ends.
    std::call_once(s_initOnce,
                   []
                   {
                       s_pThreadCountMap = new std::map<TaskType, int>();
                       s_pThreadMap = new std::map<TaskType, WorkerList>();
                       {
                           // MapTaskID may run on another thread during init, so the pointer is
                           // set under the mutex it reads it with.
                           Poco::FastMutex::ScopedLock lock(s_taskTypeMutex);
                           s_pTaskType = new std::map<long long, TaskType>();
                       }
                       (*s_pThreadCountMap)[TASK_TYPE_GENERAL] = kGeneralPoolSize;
                       WorkerList& workers = (*s_pThreadMap)[TASK_TYPE_GENERAL];
                       for (int i = 0; i < kGeneralPoolSize; ++i)
                       {
                           workers.push_back(new CTaskOperatorImplAndroid(i));
                           workers.back()->Start();
                       }
                   });
}

TaskType CWorkerContainer::TypeOf(long long taskId)
{
    Poco::FastMutex::ScopedLock lock(s_taskTypeMutex);
    // Before init every id counts as general, just like an id that was never mapped.
    if (!s_pTaskType)
        return TASK_TYPE_GENERAL;
    auto it = s_pTaskType->find(taskId);
    return it == s_pTaskType->end() ? TASK_TYPE_GENERAL : it->second;
}

const CWorkerContainer::WorkerList& CWorkerContainer::GetWorkers(TaskType type)
{
    // Before init there are no workers.
    static const WorkerList s_none;
    if (!s_pThreadMap)
        return s_none;
    auto it = s_pThreadMap->find(type);
    // init creates the general entry together with the table, so this second lookup succeeds.
    if (it == s_pThreadMap->end())
        it = s_pThreadMap->find(TASK_TYPE_GENERAL);
    return it->second;
}

void CWorkerContainer::AddTask(const CAbstractTaskPtr& task)
{
    if (task.isNull())
        return;
    // The operation is read through CBaseTask; a task of another kind is queued without this log
    // line.
    if (const CBaseTask* base = dynamic_cast<const CBaseTask*>(task.get()))
        QV_LOG_DEBUG("CWorkerContainer::AddTask; eOp=%d", base->GetOperation());
    TaskType type = TypeOf(task->GetTaskId());
    const WorkerList& workers = GetWorkers(type);
    int index = GetIndex(type);
    // With no workers GetIndex gives 0 and the size is 0, so the test 0 < 0 fails and the task is
    // not queued.
    if (index >= 0 && index < static_cast<int>(workers.size()))
        workers[index]->AddTask(task);
}

int CWorkerContainer::GetIndex(TaskType type)
{
    const WorkerList& workers = GetWorkers(type);
    if (!s_pThreadCountMap)
        return 0;
    auto countIt = s_pThreadCountMap->find(type);
    int size = countIt == s_pThreadCountMap->end() ? static_cast<int>(workers.size()) : countIt->second;
    // Keeps the loop inside the vector should the stored count be larger than the pool.
    if (size > static_cast<int>(workers.size()))
        size = static_cast<int>(workers.size());
    int best = kNoBest;
    int index = 0;
    for (int i = 0; i < size; ++i)
    {
        int count = workers[i]->TaskCount();
        // Strictly less, so the first of several equal counts wins: counts 2, 0, 1, 0 give index
        // 1.
        if (count < best)
        {
            best = count;
            index = i;
        }
    }
    return index;
}

// Matters for tasks added afterwards, since AddTask reads the type when it queues. Mapping an id
// again replaces its type, and a call before init is ignored.
void CWorkerContainer::MapTaskID(long long taskId, TaskType type)
{
    Poco::FastMutex::ScopedLock lock(s_taskTypeMutex);
    if (s_pTaskType)
        (*s_pTaskType)[taskId] = type;
}

// Finds a task while it is queued or running; once its completion hook has returned, the result is
// null.
CAbstractTaskPtr CWorkerContainer::GetTask(long long taskId)
{
    for (CTaskOperatorImplAndroid* worker : GetWorkers(TypeOf(taskId)))
    {
        CAbstractTaskPtr task = worker->GetTask(taskId);
        if (!task.isNull())
            return task;
    }
    return CAbstractTaskPtr();
}

} // namespace task
} // namespace QVTemplate
