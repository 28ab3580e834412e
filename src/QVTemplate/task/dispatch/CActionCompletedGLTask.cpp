/*
 * Keeps one manager result, with its handler, codes and data, until Run passes the whole object to
 * the message manager, which can read the parts back through the getters. The data sits in a
 * counted pointer and so stays alive as long as this object does, while the handler and the
 * message manager are plain pointers that this object does not own.
 */
#include "QVTemplate/task/dispatch/CActionCompletedGLTask.h"

#include "QVTemplate/manager/CMessageManager.h"
#include "QVTemplate/storage/store/CAbstractManagerData.h"

namespace QVTemplate
{
namespace task
{

CActionCompletedGLTask::CActionCompletedGLTask(manager::IManagerHandler* handler, int code, int operation,
                                               const Poco::AutoPtr<storage::CAbstractManagerData>& data,
                                               manager::CMessageManager* messageManager,
                                               unsigned long long registration)
    : m_pMessageManager(messageManager), m_pHandler(handler), m_iReturnCode(code), m_iOperation(operation),
      m_spData(data), m_ullRegistration(registration)
{
}

// Defined here, where CAbstractManagerData is a complete type, because destroying m_spData
// releases it.
CActionCompletedGLTask::~CActionCompletedGLTask() {}

void CActionCompletedGLTask::Run()
{
    // Without a message manager Run does nothing; a null handler is not filtered here but passed
    // on.
    if (m_pMessageManager)
        m_pMessageManager->InvokeManagerHandler(this);
}

manager::IManagerHandler* CActionCompletedGLTask::GetHandler() const
{
    return m_pHandler;
}
manager::IManagerHandler* CActionCompletedGLTask::GetHandler()
{
    return m_pHandler;
}
int CActionCompletedGLTask::GetReturnCode() const
{
    return m_iReturnCode;
}
int CActionCompletedGLTask::GetReturnCode()
{
    return m_iReturnCode;
}
int CActionCompletedGLTask::GetOperation() const
{
    return m_iOperation;
}
int CActionCompletedGLTask::GetOperation()
{
    return m_iOperation;
}
Poco::AutoPtr<storage::CAbstractManagerData> CActionCompletedGLTask::GetManagerData() const
{
    return m_spData;
}
Poco::AutoPtr<storage::CAbstractManagerData> CActionCompletedGLTask::GetManagerData()
{
    return m_spData;
}

} // namespace task
} // namespace QVTemplate
