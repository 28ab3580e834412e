/*
 * Moves socket callbacks off the thread that raised them. Each event method packs its arguments
 * into a CSocketHandlerData, Post gives that to the message manager addressed to this proxy, and
 * OnTaskCompleted unpacks it and calls the matching method of the wrapped handler. If there is a
 * manager, the proxy is registered with it from construction to destruction. Only a raw pointer to
 * the wrapped handler is kept, so the handler must outlive the deliveries.
 */
#include "QVTemplate/server/CQVSocketHandlerProxy.h"

#include "QVFramework/socket/IQVSocket.h"
#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/manager/CMessageManager.h"
#include "QVTemplate/server/CQVSocketHandler.h"
#include "QVTemplate/task/dispatch/CSocketHandlerData.h"
#include "QVTemplate/task/dispatch/GLDispatcher.h"
#include "QVTemplate/task/dispatch/IGLTask.h"

#include <Poco/Bugcheck.h>

namespace QVTemplate
{
namespace server
{

namespace
{
// Holds one socket until the dispatcher calls Run, which deletes it. Clearing the pointer makes a
// second Run harmless, as deleting null does nothing.
class DeleteSocketTask : public task::IGLTask
{
public:
    explicit DeleteSocketTask(QVFramework::IQVSocket* s) : m_pSocket(s) {}
    void Run() override
    {
        delete m_pSocket;
        m_pSocket = nullptr;
    }

private:
    QVFramework::IQVSocket* m_pSocket;
};
} // namespace

CQVSocketHandlerProxy::CQVSocketHandlerProxy(CQVSocketHandler* handler)
    : CQVSocketHandlerProxy(handler, manager::CCore::GetInstance()->GetMessageManager())
{
}

CQVSocketHandlerProxy::CQVSocketHandlerProxy(CQVSocketHandler* handler,
                                             const Poco::SharedPtr<manager::CMessageManager>& messageManager)
    : m_pHandler(handler), m_spMessageManager(messageManager)
{
    if (m_spMessageManager)
        m_spMessageManager->RegTaskHandler(this);
}

CQVSocketHandlerProxy::~CQVSocketHandlerProxy()
{
    // Undoes the constructor's registration, which gave the manager a raw pointer to this object.
    if (m_spMessageManager)
        m_spMessageManager->UnRegTaskHandler(this);
}

void CQVSocketHandlerProxy::DestroySocketLater(QVFramework::IQVSocket* socket)
{
    if (socket)
        task::GLDispatcher::sharedGLDispatcher()->AddTask(task::IGLTaskPtr(new DeleteSocketTask(socket)));
}

void CQVSocketHandlerProxy::Post(task::CAbstractTask* carrier)
{
    // The AutoPtr adopts the carrier's first reference, so callers must not use or delete the
    // carrier afterwards, and it is dropped here when there is no manager. The 0 and -1 carry
    // nothing for this class: its OnTaskCompleted ignores both.
    task::CAbstractTaskPtr payload(carrier);
    if (m_spMessageManager)
        m_spMessageManager->OnTaskCompleted(this, 0, -1, payload);
}

void CQVSocketHandlerProxy::OnReceiveMessage(const std::string& text, const long long& rid)
{
    task::CSocketHandlerData* c = new task::CSocketHandlerData(task::CSocketHandlerData::eMessage, rid);
    c->SetMessage(text);
    Post(c);
}

void CQVSocketHandlerProxy::OnFailWithError(ESocketError error, const long long& rid)
{
    task::CSocketHandlerData* c = new task::CSocketHandlerData(task::CSocketHandlerData::eFailure, rid);
    c->SetErrorCode(error);
    Post(c);
}

void CQVSocketHandlerProxy::OnConnectDidOpen(const long long& rid)
{
    Post(new task::CSocketHandlerData(task::CSocketHandlerData::eOpened, rid));
}

void CQVSocketHandlerProxy::OnReconnecting(const long long& rid)
{
    Post(new task::CSocketHandlerData(task::CSocketHandlerData::eReconnecting, rid));
}

void CQVSocketHandlerProxy::OnConnectDidClose(const long long& rid)
{
    Post(new task::CSocketHandlerData(task::CSocketHandlerData::eClosed, rid));
}

void CQVSocketHandlerProxy::OnTaskCompleted(int, int, task::CAbstractTaskPtr payload)
{
    // Only this proxy posts to its own handler part: anything else is a broken invariant.
    task::CSocketHandlerData* c = dynamic_cast<task::CSocketHandlerData*>(payload.get());
    // Checked before the null-handler return, so a foreign payload is reported even when there is
    // no handler to deliver to.
    poco_assert(c != nullptr);
    if (!m_pHandler)
        return;
    // The payload is held by value, so the carrier stays alive until the handler's callback
    // returns.
    switch (c->GetCallbackType())
    {
    case task::CSocketHandlerData::eMessage:
        m_pHandler->OnReceiveMessage(c->GetMessage(), c->GetRid());
        break;
    case task::CSocketHandlerData::eFailure:
        m_pHandler->OnFailWithError(c->GetErrorCode(), c->GetRid());
        break;
    case task::CSocketHandlerData::eOpened:
        m_pHandler->OnConnectDidOpen(c->GetRid());
        break;
    case task::CSocketHandlerData::eReconnecting:
        m_pHandler->OnReconnecting(c->GetRid());
        break;
    case task::CSocketHandlerData::eClosed:
        m_pHandler->OnConnectDidClose(c->GetRid());
        break;
    default:
        poco_bugcheck_msg("unknown socket callback type");
    }
}

} // namespace server
} // namespace QVTemplate
