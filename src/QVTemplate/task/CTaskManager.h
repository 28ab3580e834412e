#pragma once
#include "QVTemplate/task/CAbstractTask.h"

#include <memory>

namespace QVTemplate
{
namespace task
{

class CTaskManagerImpl;

// Front of the worker pool: the seven workers start with the first task manager and live
// until the process ends.
class CTaskManager
{
public:
    CTaskManager();
    virtual ~CTaskManager();
    CTaskManager(const CTaskManager&) = delete;
    CTaskManager& operator=(const CTaskManager&) = delete;

    // Any thread; returns at once.
    void AddTask(const CAbstractTaskPtr& task);

private:
    std::unique_ptr<CTaskManagerImpl> m_pImpl;
};

} // namespace task
} // namespace QVTemplate
