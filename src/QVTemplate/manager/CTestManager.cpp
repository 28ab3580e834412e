/*
 * Exercises the payment request, the web socket and the task queue against a local address.
 * Request sends an operation number, and OnReceiveResponse picks the next step from the reply's
 * tag: 0 opens the socket, 6 passes the server data to the request's handler. Once the socket
 * opens, the registered socket handler is told through the message manager. The manager counts its
 * own references and owns the socket, which CloseSocket shuts and deletes.
 */
#include "QVTemplate/manager/CTestManager.h"

#include <iostream>

#include "QVFramework/socket/CQVSocket.h"
#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/manager/CMessageManager.h"
#include "QVTemplate/server/api/CPaymentAPI.h"
#include "QVTemplate/server/CQVServerCommunicator.h"
#include "QVTemplate/server/CQVSocketHandler.h"
#include "QVTemplate/task/CAbstractTask.h"
#include "QVTemplate/task/CTaskManager.h"
#include "QVTemplate/task/CTestTask.h"

namespace QVTemplate
{
namespace manager
{

const std::string CTestManager::kTestSocketUrl = "ws://127.0.0.1:8080/";

// The socket's events, forwarded to the manager that owns the socket (and outlives it).
class CTestManager::CSocketEvents : public server::CQVSocketHandler
{
public:
    explicit CSocketEvents(CTestManager& owner) : m_owner(owner) {}
    void OnFailWithError(ESocketError, const long long&) override { m_owner.OnFailWithError(); }
    void OnConnectDidOpen(const long long&) override { m_owner.OnConnectDidOpen(); }
    // The base class handles the close first, then the manager is told; this is the only event
    // here that also runs the base version.
    void OnConnectDidClose(const long long& rid) override
    {
        server::CQVSocketHandler::OnConnectDidClose(rid);
        m_owner.OnCloseWithCode();
    }
    void OnReceiveMessage(Json::Value& message) override { m_owner.OnReceiveMessage(message); }
    void OnReceiveInvalidMessage(const std::string&) override { m_owner.OnReceiveInvalidMessage(); }

private:
    CTestManager& m_owner;
};

CTestManager::CTestManager() : m_iCount(1), m_pSocketHandler(nullptr), m_pSocket(nullptr)
{
    m_spSocketEvents = new CSocketEvents(*this);
}

CTestManager::~CTestManager()
{
    std::cout << "~CTestManager" << std::endl;
    // Runs in the destructor body, before members are destroyed, so an event raised while closing
    // still finds m_spSocketEvents alive.
    CloseSocket();
}

// Can be called repeatedly: the pointer is cleared after the delete, so a second call returns at
// once.
void CTestManager::CloseSocket()
{
    if (!m_pSocket)
        return;
    m_pSocket->CloseSocketChannel();
    delete m_pSocket;
    m_pSocket = nullptr;
}

int CTestManager::duplicate()
{
    const int count = ++m_iCount;
    QV_LOG(QVFramework::IQVLogger::LOG_LEVEL_TRACE, "CTestManager::duplicate : cnt %d", count);
    return count;
}

int CTestManager::release()
{
    // The count is copied to a local because no member may be read after delete this. The object
    // starts at 1 for its creator, so one duplicate needs two releases before it is deleted.
    const int count = --m_iCount;
    QV_LOG(QVFramework::IQVLogger::LOG_LEVEL_TRACE, "CTestManager::release : cnt %d", count);
    if (count == 0)
    {
        QV_LOG(QVFramework::IQVLogger::LOG_LEVEL_TRACE, "CTestManager::release : Delete");
        delete this;
    }
    return count;
}

void CTestManager::Request(int operation, IManagerHandler* handler)
{
    Poco::AutoPtr<CCore> core = CCore::GetInstance();
    // The true flag adds a reference for this local pointer; without it, leaving the function
    // would release one that belongs to somebody else.
    server::CResponseHandlerPtr self(this, true);
    server::CQVServerCommunicatorPtr request =
        core->GetPaymentAPI()->GetIAPProductList(operation, true, self, handler);
    // The reply, if the request is ever posted, gives this reference back.
    duplicate();
}

// 6 is the number OnReceiveResponse tests for when it passes on the list, so the two must change
// together.
void CTestManager::GetIAPList(IManagerHandler* handler)
{
    Request(6, handler);
}

// Drops an open socket first, then asks with operation 0. The new socket is opened only when the
// reply arrives in OnReceiveResponse.
void CTestManager::JoinTable(IManagerHandler* handler)
{
    if (m_pSocket)
    {
        std::cout << "Socket Already Connected" << std::endl;
        CloseSocket();
    }
    Request(0, handler);
}

void CTestManager::AddTestTask(IManagerHandler*)
{
    Poco::AutoPtr<CCore> core = CCore::GetInstance();
    task::CAbstractTaskPtr t(
        new task::CTestTask(task::CAbstractTask::GenerateTaskId(), core->GetCoreManagerGroup()));
    core->GetTaskManager()->AddTask(t);
}

// Keeps one handler, not owned, together with its registration number from the message manager; a
// new call replaces both. Without a handler or a core the number is 0.
void CTestManager::RegisterSocketHandler(IManagerHandler* handler)
{
    Poco::AutoPtr<CCore> core = CCore::GetExisting();
    m_pSocketHandler = handler;
    m_ullSocketHandlerRegistration =
        handler && core ? core->GetMessageManager()->GetManagerHandlerRegistration(handler) : 0;
}

void CTestManager::UnRegisterSocketHandler(IManagerHandler* handler)
{
    // If B has replaced A, a late call for A leaves B registered.
    if (m_pSocketHandler == handler)
        m_pSocketHandler = nullptr;
}

void CTestManager::OnReceiveResponse(server::CServerCommunicator* communicator)
{
    // A null communicator gives -1, which matches neither branch, so only the release at the end
    // happens.
    const int tag = communicator ? communicator->GetTag() : -1;
    std::cout << "CTestManager::OnReceiveResponse. tag = " << tag << std::endl;
    if (tag == 0)
    {
        CloseSocket();
        m_pSocket = new QVFramework::CQVSocket(1, true);
        // Registered before the channel opens, so that the open or failure event already has a
        // receiver.
        m_pSocket->RegisterSocketHandler(m_spSocketEvents.get());
        m_pSocket->OpenSocketChannel(kTestSocketUrl);
    }
    else if (tag == 6)
    {
        server::CQVServerCommunicator* qv = dynamic_cast<server::CQVServerCommunicator*>(communicator);
        Poco::AutoPtr<CCore> core = CCore::GetExisting();
        if (qv && core)
        {
            // Takes a reference of its own, so the communicator and this pointer can each release
            // the data.
            Poco::AutoPtr<storage::CAbstractManagerData> data(qv->GetServerData().get(), true);
            core->GetMessageManager()->OnActionCompleted(qv->GetManagerHandler(), 0, -1, data);
        }
    }
    // Must stay the last statement: it may delete this object.
    release();
}

void CTestManager::OnConnectDidOpen()
{
    std::cout << "CTestManager::OnConnectDidOpen" << std::endl;
    Poco::AutoPtr<CCore> core = CCore::GetExisting();
    // A handler that unregistered before the socket opened leaves the pointer null, and nobody is
    // told.
    if (m_pSocketHandler && core)
        core->GetMessageManager()->OnActionCompleted(m_pSocketHandler, m_ullSocketHandlerRegistration, 0, -1,
                                                     Poco::AutoPtr<storage::CAbstractManagerData>());
    // No reference is dropped here: the reply already gave back the one its request took, and
    // dropping another would free the manager under its owner from inside the socket's call.
}

void CTestManager::OnReceiveMessage(Json::Value&)
{
    std::cout << "CTestManager::OnReceiveMessage" << std::endl;
}
void CTestManager::OnReceiveInvalidMessage()
{
    std::cout << "CTestManager::OnReceiveMessage" << std::endl;
}
void CTestManager::OnFailWithError()
{
    std::cout << "CTestManager::OnReceiveMessage" << std::endl;
}
void CTestManager::OnCloseWithCode()
{
    std::cout << "CTestManager::OnReceiveMessage" << std::endl;
}

} // namespace manager
} // namespace QVTemplate
