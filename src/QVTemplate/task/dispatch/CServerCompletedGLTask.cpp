/*
 * Keeps one game-server reply until Run passes the whole object to the message manager's
 * InvokeServerHandler, which can read the parts back through the getters. The communicator and the
 * server data sit in counted pointers and stay alive as long as this object does; the handler and
 * the message manager are plain pointers that it does not own.
 */
#include "QVTemplate/task/dispatch/CServerCompletedGLTask.h"

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/manager/CMessageManager.h"
#include "QVTemplate/server/CQVServerCommunicator.h"
#include "QVTemplate/server/CQVServerData.h"

namespace QVTemplate
{
namespace task
{

CServerCompletedGLTask::CServerCompletedGLTask(
    IServerHandler* handler, int code, int operation,
    const Poco::AutoPtr<server::CQVServerCommunicator>& communicator,
    const Poco::AutoPtr<server::CQVServerData>& data, manager::CMessageManager* messageManager,
    unsigned long long registration)
    : m_pMessageManager(messageManager), m_pHandler(handler), m_iReturnCode(code), m_iOperation(operation),
      m_spCommunicator(communicator), m_spServerData(data), m_ullRegistration(registration)
{
}

// Defined here, where the communicator and data classes are complete types, because destroying the
// two counted pointers releases them.
CServerCompletedGLTask::~CServerCompletedGLTask() {}

void CServerCompletedGLTask::Run()
{
    // With no handler there is nobody to deliver to, so the reply is logged and dropped before the
    // message manager is involved.
    if (!m_pHandler)
    {
        QV_LOG_DEBUG("CServerCompletedGLTask::Run !m_pHandler");
        return;
    }
    if (m_pMessageManager)
        m_pMessageManager->InvokeServerHandler(this);
}

IServerHandler* CServerCompletedGLTask::GetHandler() const
{
    return m_pHandler;
}
IServerHandler* CServerCompletedGLTask::GetHandler()
{
    return m_pHandler;
}
int CServerCompletedGLTask::GetOperation() const
{
    return m_iOperation;
}
int CServerCompletedGLTask::GetOperation()
{
    return m_iOperation;
}
int CServerCompletedGLTask::GetReturnCode() const
{
    return m_iReturnCode;
}
int CServerCompletedGLTask::GetReturnCode()
{
    return m_iReturnCode;
}
// Returns a further counted pointer, so the caller may keep the communicator after this object is
// gone.
Poco::AutoPtr<server::CQVServerCommunicator> CServerCompletedGLTask::GetCommunicator() const
{
    return m_spCommunicator;
}
Poco::AutoPtr<server::CQVServerCommunicator> CServerCompletedGLTask::GetCommunicator()
{
    return m_spCommunicator;
}
Poco::AutoPtr<server::CQVServerData> CServerCompletedGLTask::GetServerData() const
{
    return m_spServerData;
}
Poco::AutoPtr<server::CQVServerData> CServerCompletedGLTask::GetServerData()
{
    return m_spServerData;
}

} // namespace task
} // namespace QVTemplate
