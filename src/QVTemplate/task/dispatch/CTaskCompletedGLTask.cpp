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
    : m_pMessageManager(messageManager), m_pHandler(handler), m_iReturnCode(code), m_iOperation(operation),
      m_spTask(task), m_ullRegistration(registration)
{
}

CTaskCompletedGLTask::~CTaskCompletedGLTask() {}

void CTaskCompletedGLTask::Run()
{
    if (m_pMessageManager)
        m_pMessageManager->InvokeTaskHandler(this);
}

ITaskHandler* CTaskCompletedGLTask::GetHandler() const
{
    return m_pHandler;
}
ITaskHandler* CTaskCompletedGLTask::GetHandler()
{
    return m_pHandler;
}
int CTaskCompletedGLTask::GetReturnCode() const
{
    return m_iReturnCode;
}
int CTaskCompletedGLTask::GetReturnCode()
{
    return m_iReturnCode;
}
int CTaskCompletedGLTask::GetOperation() const
{
    return m_iOperation;
}
int CTaskCompletedGLTask::GetOperation()
{
    return m_iOperation;
}
CAbstractTaskPtr CTaskCompletedGLTask::GetAbstractTask() const
{
    return m_spTask;
}
CAbstractTaskPtr CTaskCompletedGLTask::GetAbstractTask()
{
    return m_spTask;
}

} // namespace task
} // namespace QVTemplate
