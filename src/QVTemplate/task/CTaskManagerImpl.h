#pragma once
#include "QVTemplate/task/CAbstractTask.h"

namespace QVTemplate
{
namespace task
{

// Starts the worker pools on construction and hands tasks to them.
class CTaskManagerImpl
{
public:
    CTaskManagerImpl();
    virtual ~CTaskManagerImpl();
    void AddTask(const CAbstractTaskPtr& task);
};

} // namespace task
} // namespace QVTemplate
