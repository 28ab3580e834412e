/*
 * Moves chat-client callbacks off the client's threads. Each callback packs its arguments into a
 * CChatClientHandleData, and Post gives it to the message manager under this proxy's registration.
 * The manager's delivery arrives in OnTaskCompleted, which unpacks the data and calls the matching
 * method of the wrapped handler. Registration lasts from constructor to destructor. The two delete
 * tasks let the GL dispatcher destroy a client outside the caller's own call stack.
 */
#include "QVTemplate/server/CChatClientHandlerProxy.h"

#include "QVFramework/chat/IQVChatClient.h"
#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/manager/CMessageManager.h"
#include "QVTemplate/task/dispatch/CChatClientHandleData.h"
#include "QVTemplate/task/dispatch/GLDispatcher.h"
#include "QVTemplate/task/dispatch/IGLTask.h"

namespace QVTemplate
{
namespace server
{

namespace
{
// Takes over the client once queued: the caller must neither use nor delete it afterwards, as Run
// does the delete.
class DeleteClientTask : public task::IGLTask
{
public:
    explicit DeleteClientTask(QVFramework::IQVChatClient* c) : m_pClient(c) {}
    void Run() override
    {
        delete m_pClient;
        m_pClient = nullptr;
    }

private:
    QVFramework::IQVChatClient* m_pClient;
};

class DeleteClientKeepProxyTask : public task::IGLTask
{
public:
    DeleteClientKeepProxyTask(QVFramework::IQVChatClient* c, const Poco::SharedPtr<CChatClientHandlerProxy>& proxy)
        : m_pClient(c), m_spProxy(proxy)
    {
    }
    void Run() override
    {
        delete m_pClient;
        m_pClient = nullptr;
        // Released after the delete, because the client's threads may call the proxy until the
        // client's destructor has returned. If this was the last reference, the proxy is destroyed
        // and unregistered here.
        m_spProxy = nullptr;
    }

private:
    QVFramework::IQVChatClient* m_pClient;
    Poco::SharedPtr<CChatClientHandlerProxy> m_spProxy;
};
} // namespace

CChatClientHandlerProxy::CChatClientHandlerProxy(QVFramework::IQVChatClientHandler* handler,
                                                 const Poco::SharedPtr<manager::CMessageManager>& messageManager)
    : m_pHandler(handler), m_spMessageManager(messageManager)
{
    // A null manager is allowed: the proxy then registers nowhere and Post delivers nothing.
    if (m_spMessageManager)
        m_spMessageManager->RegTaskHandler(this);
}

// The core's manager lives as long as the core; holding it keeps the unregistration safe even when
// the proxy outlives a core being torn down.
CChatClientHandlerProxy::CChatClientHandlerProxy(QVFramework::IQVChatClientHandler* handler)
    : CChatClientHandlerProxy(handler, manager::CCore::GetInstance()->GetMessageManager())
{
}

Poco::SharedPtr<CChatClientHandlerProxy> CChatClientHandlerProxy::MakeClientProxy(QVFramework::IQVChatClientHandler* handler)
{
    return Poco::SharedPtr<CChatClientHandlerProxy>(new CChatClientHandlerProxy(handler));
}

CChatClientHandlerProxy::~CChatClientHandlerProxy()
{
    // Members are destroyed after this body, so the manager is still held while it drops the
    // registration.
    if (m_spMessageManager)
        m_spMessageManager->UnRegTaskHandler(this);
}

Poco::SharedPtr<CChatClientHandlerProxy>
CChatClientHandlerProxy::MakeClientProxy(QVFramework::IQVChatClientHandler* handler,
                                         const Poco::SharedPtr<manager::CMessageManager>& messageManager)
{
    return Poco::SharedPtr<CChatClientHandlerProxy>(new CChatClientHandlerProxy(handler, messageManager));
}

void CChatClientHandlerProxy::DestroyClientLater(QVFramework::IQVChatClient* client)
{
    if (client)
        task::GLDispatcher::sharedGLDispatcher()->AddTask(task::IGLTaskPtr(new DeleteClientTask(client)));
}

void CChatClientHandlerProxy::DestroyClientLater(QVFramework::IQVChatClient* client,
                                                 const Poco::SharedPtr<CChatClientHandlerProxy>& proxy)
{
    // With a null client nothing is queued, so the proxy is not kept alive either.
    if (client)
        task::GLDispatcher::sharedGLDispatcher()->AddTask(
            task::IGLTaskPtr(new DeleteClientKeepProxyTask(client, proxy)));
}

void CChatClientHandlerProxy::Post(task::CAbstractTask* carrier)
{
    // Takes over the caller's reference, so the carrier is released on return even when there is
    // no manager to pass it to.
    task::CAbstractTaskPtr payload(carrier);
    // OnTaskCompleted ignores the two numbers; the callback type inside the payload decides what
    // is called.
    if (m_spMessageManager)
        m_spMessageManager->OnTaskCompleted(this, 0, -1, payload);
}

void CChatClientHandlerProxy::OnReceiveMessage(MessageParam& message)
{
    // A message belongs to no request, so its rid is 0, and the eMessage case does not read it.
    task::CChatClientHandleData* c = new task::CChatClientHandleData(task::CChatClientHandleData::eMessage, 0);
    c->SetMessageParam(message);
    Post(c);
}

void CChatClientHandlerProxy::OnFailWithError(EQVChatClientError error, const long long& rid)
{
    task::CChatClientHandleData* c = new task::CChatClientHandleData(task::CChatClientHandleData::eFailure, rid);
    c->SetErrorCode(error);
    Post(c);
}

void CChatClientHandlerProxy::OnLoginComplete(const long long& rid)
{
    Post(new task::CChatClientHandleData(task::CChatClientHandleData::eLoginComplete, rid));
}

void CChatClientHandlerProxy::OnLogoutComplete(const long long& rid)
{
    Post(new task::CChatClientHandleData(task::CChatClientHandleData::eLogoutComplete, rid));
}

void CChatClientHandlerProxy::OnReconnecting(const long long& rid)
{
    Post(new task::CChatClientHandleData(task::CChatClientHandleData::eReconnecting, rid));
}

void CChatClientHandlerProxy::OnTaskCompleted(int, int, task::CAbstractTaskPtr payload)
{
    task::CChatClientHandleData* c = dynamic_cast<task::CChatClientHandleData*>(payload.get());
    // The cast gives null for any other kind of task. The handler is null after DetachHandler: a
    // login answer queued before the detach and delivered after it ends here.
    if (!c || !m_pHandler)
        return;
    switch (c->GetCallbackType())
    {
    case task::CChatClientHandleData::eMessage:
        m_pHandler->OnReceiveMessage(c->GetMessageParam());
        break;
    case task::CChatClientHandleData::eFailure:
        m_pHandler->OnFailWithError(c->GetErrorCode(), c->GetRid());
        break;
    case task::CChatClientHandleData::eLoginComplete:
        m_pHandler->OnLoginComplete(c->GetRid());
        break;
    case task::CChatClientHandleData::eLogoutComplete:
        m_pHandler->OnLogoutComplete(c->GetRid());
        break;
    case task::CChatClientHandleData::eReconnecting:
        m_pHandler->OnReconnecting(c->GetRid());
        break;
    default:
        break;
    }
}

} // namespace server
} // namespace QVTemplate
