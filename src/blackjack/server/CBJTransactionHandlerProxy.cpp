/*
 * Turns socket callbacks into task objects and back into calls on the real handler. Each socket
 * callback packs its arguments into a CBJTransactionHandleData and gives it to Post, which passes
 * it to the message manager with this proxy as the addressee. When OnTaskCompleted is called with
 * that task, the callback type stored in it picks the matching handler method. The handler is a
 * raw pointer, so it must stay valid for as long as tasks can still arrive.
 */
#include "blackjack/server/CBJTransactionHandlerProxy.h"

#include "blackjack/task/CBJTransactionHandleData.h"
#include "QVTemplate/manager/CMessageManager.h"

namespace blackjack {
namespace server {

using task::CBJTransactionHandleData;

Poco::SharedPtr<CBJTransactionHandlerProxy>
CBJTransactionHandlerProxy::MakeClientProxy(QVFramework::IQVSocketHandler* handler,
                                            const Poco::SharedPtr<QVTemplate::manager::CMessageManager>& messageManager)
{
    return Poco::SharedPtr<CBJTransactionHandlerProxy>(new CBJTransactionHandlerProxy(handler, messageManager));
}

CBJTransactionHandlerProxy::CBJTransactionHandlerProxy(
    QVFramework::IQVSocketHandler* handler, const Poco::SharedPtr<QVTemplate::manager::CMessageManager>& messageManager)
    : m_pHandler(handler), m_spMessageManager(messageManager)
{
    // A null manager is accepted: the proxy is then not registered, and Post drops what it is
    // given.
    if (!m_spMessageManager.isNull())
        m_spMessageManager->RegTaskHandler(this);
}

CBJTransactionHandlerProxy::~CBJTransactionHandlerProxy()
{
    // Mirrors the constructor, so the manager is not left holding a raw pointer to a destroyed
    // proxy.
    if (!m_spMessageManager.isNull())
        m_spMessageManager->UnRegTaskHandler(this);
}

// Takes ownership of the raw task, so callers must not delete or use it afterwards. The 0 and -1
// carry nothing for this class, whose OnTaskCompleted ignores both ints.
void CBJTransactionHandlerProxy::Post(QVTemplate::task::CAbstractTask* data)
{
    QVTemplate::task::CAbstractTaskPtr task(data);
    if (!m_spMessageManager.isNull())
        m_spMessageManager->OnTaskCompleted(this, 0, -1, task);
}

void CBJTransactionHandlerProxy::OnReceiveMessage(const std::string& text, const long long& rid)
{
    CBJTransactionHandleData* data = new CBJTransactionHandleData(CBJTransactionHandleData::eMessageReceived, rid);
    // The payload has to be set before Post, which gives the object away.
    data->SetMessage(text);
    Post(data);
}

void CBJTransactionHandlerProxy::OnFailWithError(ESocketError error, const long long& rid)
{
    CBJTransactionHandleData* data = new CBJTransactionHandleData(CBJTransactionHandleData::eFailWithError, rid);
    data->SetErrorCode(error);
    Post(data);
}

void CBJTransactionHandlerProxy::OnConnectDidOpen(const long long& rid)
{
    Post(new CBJTransactionHandleData(CBJTransactionHandleData::eConnectDidOpen, rid));
}

void CBJTransactionHandlerProxy::OnReconnecting(const long long& rid)
{
    Post(new CBJTransactionHandleData(CBJTransactionHandleData::eReconnecting, rid));
}

void CBJTransactionHandlerProxy::OnConnectDidClose(const long long& rid)
{
    Post(new CBJTransactionHandleData(CBJTransactionHandleData::eConnectDidClose, rid));
}

void CBJTransactionHandlerProxy::OnTaskCompleted(int, int, QVTemplate::task::CAbstractTaskPtr task)
{
    // A task of another type casts to null and is ignored.
    CBJTransactionHandleData* data = dynamic_cast<CBJTransactionHandleData*>(task.get());
    if (!data || !m_pHandler)
        return;
    switch (data->GetCallbackType())
    {
    case CBJTransactionHandleData::eMessageReceived:
        m_pHandler->OnReceiveMessage(data->GetMessage(), data->GetRid());
        break;
    case CBJTransactionHandleData::eFailWithError:
        m_pHandler->OnFailWithError(data->GetErrorCode(), data->GetRid());
        break;
    case CBJTransactionHandleData::eConnectDidOpen:
        m_pHandler->OnConnectDidOpen(data->GetRid());
        break;
    case CBJTransactionHandleData::eConnectDidClose:
        m_pHandler->OnConnectDidClose(data->GetRid());
        break;
    case CBJTransactionHandleData::eReconnecting:
        m_pHandler->OnReconnecting(data->GetRid());
        break;
    default:
        break;
    }
}

} // namespace server
} // namespace blackjack
