#pragma once
#include "QVTemplate/task/CAbstractTask.h"

namespace QVTemplate
{
namespace task
{

// Receives task completions on the render thread. Registered with the message manager by
// plain pointer; never deleted through this interface.
class ITaskHandler
{
public:
    virtual void OnTaskCompleted(int code, int operation, CAbstractTaskPtr task) = 0;

protected:
    ~ITaskHandler() = default;
};

} // namespace task
} // namespace QVTemplate
