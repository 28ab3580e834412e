#pragma once

#include "QVFramework/socket/IQVSocketHandler.h"
#include "QVTemplate/task/ITaskHandler.h"

#include <Poco/SharedPtr.h>

namespace QVTemplate {
namespace manager {
class CMessageManager;
}
} // namespace QVTemplate

namespace blackjack {
namespace server {

// Registered with the table socket: carries each callback from the socket's thread to the
// render thread through the message manager, and hands it to the real handler there.
class CBJTransactionHandlerProxy : public QVFramework::IQVSocketHandler, public QVTemplate::task::ITaskHandler
{
public:
    static Poco::SharedPtr<CBJTransactionHandlerProxy>
    MakeClientProxy(QVFramework::IQVSocketHandler* handler,
                    const Poco::SharedPtr<QVTemplate::manager::CMessageManager>& messageManager);

    CBJTransactionHandlerProxy(QVFramework::IQVSocketHandler* handler,
                               const Poco::SharedPtr<QVTemplate::manager::CMessageManager>& messageManager);
    virtual ~CBJTransactionHandlerProxy();

    void OnReceiveMessage(const std::string& text, const long long& rid) override;
    void OnFailWithError(ESocketError error, const long long& rid) override;
    void OnConnectDidOpen(const long long& rid) override;
    void OnReconnecting(const long long& rid) override;
    void OnConnectDidClose(const long long& rid) override;

    void OnTaskCompleted(int code, int operation, QVTemplate::task::CAbstractTaskPtr task) override;

private:
    void Post(QVTemplate::task::CAbstractTask* data);

    QVFramework::IQVSocketHandler* m_pHandler; // not owned
    Poco::SharedPtr<QVTemplate::manager::CMessageManager> m_spMessageManager;
};

} // namespace server
} // namespace blackjack
