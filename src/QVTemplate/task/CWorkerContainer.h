#pragma once
#include "QVTemplate/task/CAbstractTask.h"
#include "QVTemplate/task/TaskType.h"

#include <map>
#include <vector>

namespace QVTemplate
{
namespace task
{

class CTaskOperatorImplAndroid;

// The process's worker pools. The tables are built once by init() and only read afterwards.
class CWorkerContainer
{
public:
    typedef std::vector<CTaskOperatorImplAndroid*> WorkerList;

    static constexpr int kGeneralPoolSize = 7;

    // Builds the tables and starts the workers; later calls do nothing.
    static void init();

    // Gives the task to the worker of its pool with the fewest tasks (lowest index on ties).
    static void AddTask(const CAbstractTaskPtr& task);
    static int GetIndex(TaskType type);
    static void MapTaskID(long long taskId, TaskType type);
    static CAbstractTaskPtr GetTask(long long taskId);

    // The workers of a pool, in index order (the general pool when the type has none).
    static const WorkerList& GetWorkers(TaskType type);

private:
    static TaskType TypeOf(long long taskId);

    static std::map<TaskType, int>* s_pThreadCountMap;
    static std::map<TaskType, WorkerList>* s_pThreadMap;
    static std::map<long long, TaskType>* s_pTaskType;
};

} // namespace task
} // namespace QVTemplate
