/*
 * Carries a task's result to the render thread: when the dispatcher runs the item, it hands itself
 * to the message manager, which calls the handler.
 */
#include "QVTemplate/task/dispatch/CTaskCompletedGLTask.h"

#include "QVTemplate/manager/CMessageManager.h"

namespace QVTemplate
{
namespace task
{

CTaskCompletedGLTask::CTaskCompletedGLTask(ITaskHandler* handler, int code, int operation,
                                           const CAbstractTaskPtr& task,
                                           manager::CMessageManager* messageManager,
                                           unsigned long long registration)
    : TTaskCompletedGLTask(handler, code, operation, task, messageManager, registration)
{
}

CTaskCompletedGLTask::~CTaskCompletedGLTask() {}

void CTaskCompletedGLTask::Run()
{
    // Without a manager the completion is dropped and the handler is not told.
    if (m_pMessageManager)
        m_pMessageManager->InvokeTaskHandler(this);
}

} // namespace task
} // namespace QVTemplate
