#pragma once
#include <atomic>
#include <string>

#include <Poco/AutoPtr.h>
#include <json/json.h>

#include "QVTemplate/manager/IManagerHandler.h"
#include "QVTemplate/server/CAbstractServerCommunicatorHandler.h"

namespace QVFramework
{
class CQVSocket;
}

namespace QVTemplate
{
namespace manager
{

// A developer harness for trying requests and tasks by hand; nothing in the app creates it.
// Counted from 1; deletes itself at 0.
class CTestManager : public server::CAbstractServerCommunicatorHandler
{
public:
    CTestManager();

    void OnReceiveResponse(server::CServerCommunicator* communicator) override;
    int duplicate() override;
    int release() override;

    virtual void OnConnectDidOpen();
    virtual void OnReceiveMessage(Json::Value& message);
    virtual void OnReceiveInvalidMessage();
    virtual void OnFailWithError();
    virtual void OnCloseWithCode();

    // Builds the product-list request (operation 6) without posting it; keeps one reference
    // for the reply.
    void GetIAPList(IManagerHandler* handler);
    // The same with operation 0; its reply opens the test socket. A socket already open is
    // closed first.
    void JoinTable(IManagerHandler* handler);
    void AddTestTask(IManagerHandler* handler);
    void RegisterSocketHandler(IManagerHandler* handler);
    void UnRegisterSocketHandler(IManagerHandler* handler);

    IManagerHandler* GetSocketHandler() const { return m_pSocketHandler; }
    bool HasSocket() const { return m_pSocket != nullptr; }

    // The fixed test web-socket server: loopback, port 8080.
    static const std::string kTestSocketUrl;
    int GetCount() const { return m_iCount.load(); }

protected:
    ~CTestManager() override;

private:
    class CSocketEvents;

    void Request(int operation, IManagerHandler* handler);
    void CloseSocket();

    std::atomic<int> m_iCount;
    IManagerHandler* m_pSocketHandler;
    unsigned long long m_ullSocketHandlerRegistration = 0; // its registration when it was set
    QVFramework::CQVSocket* m_pSocket;
    Poco::AutoPtr<CSocketEvents> m_spSocketEvents;
};

} // namespace manager
} // namespace QVTemplate
