#pragma once
#include "QVFramework/socket/IQVSocketHandler.h"
#include "QVTemplate/task/ITaskHandler.h"

#include <Poco/SharedPtr.h>

namespace QVFramework
{
class IQVSocket;
}

namespace QVTemplate
{
namespace manager
{
class CMessageManager;
}
} // namespace QVTemplate

namespace QVTemplate
{
namespace server
{

class CQVSocketHandler;

// Passes each socket event to the render thread: the event becomes a carrier posted through
// the handler registry, and on a later tick the wrapped handler gets the same call.
class CQVSocketHandlerProxy : public QVFramework::IQVSocketHandler, public task::ITaskHandler
{
public:
    // Delivers through the core's message manager.
    explicit CQVSocketHandlerProxy(CQVSocketHandler* handler);
    CQVSocketHandlerProxy(CQVSocketHandler* handler, const Poco::SharedPtr<manager::CMessageManager>& messageManager);

    void OnReceiveMessage(const std::string& text, const long long& rid) override;
    void OnFailWithError(ESocketError error, const long long& rid) override;
    void OnConnectDidOpen(const long long& rid) override;
    void OnReconnecting(const long long& rid) override;
    void OnConnectDidClose(const long long& rid) override;
    virtual ~CQVSocketHandlerProxy();
    void OnTaskCompleted(int code, int operation, task::CAbstractTaskPtr task) override;

    // Deletes a socket on a later tick, outside any delivery of the registry (so never inside
    // one of the socket's own callbacks).
    static void DestroySocketLater(QVFramework::IQVSocket* socket);

private:
    void Post(task::CAbstractTask* carrier);

    CQVSocketHandler* m_pHandler; // not owned
    Poco::SharedPtr<manager::CMessageManager> m_spMessageManager;
};

} // namespace server
} // namespace QVTemplate
