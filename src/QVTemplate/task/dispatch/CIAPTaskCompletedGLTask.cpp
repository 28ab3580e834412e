#include "QVTemplate/task/dispatch/CIAPTaskCompletedGLTask.h"

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/manager/CMessageManager.h"

namespace QVTemplate
{
namespace task
{

CIAPTaskCompletedGLTask::CIAPTaskCompletedGLTask(IIAPTaskHandler* handler, int code, int operation,
                                                 const CAbstractTaskPtr& task,
                                                 manager::CMessageManager* messageManager,
                                                 unsigned long long registration)
    : m_pMessageManager(messageManager), m_pHandler(handler), m_iReturnCode(code), m_iOperation(operation),
      m_spTask(task), m_ullRegistration(registration)
{
}

CIAPTaskCompletedGLTask::~CIAPTaskCompletedGLTask() {}

void CIAPTaskCompletedGLTask::Run()
{
    if (!m_pHandler)
    {
        QV_LOG_DEBUG("Wraning: Missing m_pHandler");
        return;
    }
    if (m_pMessageManager)
        m_pMessageManager->InvokeIAPTaskHandler(this);
}

IIAPTaskHandler* CIAPTaskCompletedGLTask::GetHandler() const
{
    return m_pHandler;
}
IIAPTaskHandler* CIAPTaskCompletedGLTask::GetHandler()
{
    return m_pHandler;
}
int CIAPTaskCompletedGLTask::GetReturnCode() const
{
    return m_iReturnCode;
}
int CIAPTaskCompletedGLTask::GetReturnCode()
{
    return m_iReturnCode;
}
int CIAPTaskCompletedGLTask::GetOperation() const
{
    return m_iOperation;
}
int CIAPTaskCompletedGLTask::GetOperation()
{
    return m_iOperation;
}
CAbstractTaskPtr CIAPTaskCompletedGLTask::GetAbstractTask() const
{
    return m_spTask;
}
CAbstractTaskPtr CIAPTaskCompletedGLTask::GetAbstractTask()
{
    return m_spTask;
}

} // namespace task
} // namespace QVTemplate
