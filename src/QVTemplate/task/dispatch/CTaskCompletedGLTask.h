#pragma once
#include "QVTemplate/task/dispatch/TTaskCompletedGLTask.h"

namespace QVTemplate
{
namespace task
{

class ITaskHandler;

// A queued task completion; Run hands it back to the registry that made it.
class CTaskCompletedGLTask : public TTaskCompletedGLTask<ITaskHandler>
{
public:
    // registration 0 skips the check that the handler is still the one it was posted for.
    CTaskCompletedGLTask(ITaskHandler* handler, int code, int operation, const CAbstractTaskPtr& task,
                         manager::CMessageManager* messageManager, unsigned long long registration = 0);
    ~CTaskCompletedGLTask() override;
    void Run() override;
};

} // namespace task
} // namespace QVTemplate
