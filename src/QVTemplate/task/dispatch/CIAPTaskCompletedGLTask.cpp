/*
 * Delivers a queued purchase or product-list completion by passing itself to the message manager's
 * InvokeIAPTaskHandler. The constructor leaves storing the handler, codes and task to the
 * TTaskCompletedGLTask base.
 */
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
    : TTaskCompletedGLTask(handler, code, operation, task, messageManager, registration)
{
}

CIAPTaskCompletedGLTask::~CIAPTaskCompletedGLTask() {}

void CIAPTaskCompletedGLTask::Run()
{
    // Tested before the message manager, so a missing handler is logged, whereas a missing manager
    // ends the call silently.
    if (!m_pHandler)
    {
        QV_LOG_DEBUG("Wraning: Missing m_pHandler");
        return;
    }
    if (m_pMessageManager)
        m_pMessageManager->InvokeIAPTaskHandler(this);
}

} // namespace task
} // namespace QVTemplate
