#pragma once
#include "QVTemplate/task/dispatch/TTaskCompletedGLTask.h"

namespace QVTemplate
{
namespace task
{

class IIAPTaskHandler;

// A queued purchase or product-list completion; Run hands it back to the registry that made it.
class CIAPTaskCompletedGLTask : public TTaskCompletedGLTask<IIAPTaskHandler>
{
public:
    // registration 0 skips the check that the handler is still the one it was posted for.
    CIAPTaskCompletedGLTask(IIAPTaskHandler* handler, int code, int operation, const CAbstractTaskPtr& task,
                            manager::CMessageManager* messageManager, unsigned long long registration = 0);
    ~CIAPTaskCompletedGLTask() override;
    void Run() override;
};

} // namespace task
} // namespace QVTemplate
