#pragma once
#include "QVFramework/chat/IQVChatClientHandler.h"
#include "QVTemplate/task/ITaskHandler.h"

#include <Poco/SharedPtr.h>

namespace QVFramework
{
class IQVChatClient;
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

// Passes each chat-client callback to the render thread through the handler registry; a
// callback still queued when the proxy is destroyed is dropped.
class CChatClientHandlerProxy : public QVFramework::IQVChatClientHandler, public task::ITaskHandler
{
public:
    // Delivers through the core's message manager.
    explicit CChatClientHandlerProxy(QVFramework::IQVChatClientHandler* handler);
    CChatClientHandlerProxy(QVFramework::IQVChatClientHandler* handler,
                            const Poco::SharedPtr<manager::CMessageManager>& messageManager);

    void OnReceiveMessage(MessageParam& message) override;
    void OnFailWithError(EQVChatClientError error, const long long& rid) override;
    void OnLoginComplete(const long long& rid) override;
    void OnLogoutComplete(const long long& rid) override;
    void OnReconnecting(const long long& rid) override;
    virtual ~CChatClientHandlerProxy();
    void OnTaskCompleted(int code, int operation, task::CAbstractTaskPtr task) override;

    static Poco::SharedPtr<CChatClientHandlerProxy> MakeClientProxy(QVFramework::IQVChatClientHandler* handler);
    static Poco::SharedPtr<CChatClientHandlerProxy>
    MakeClientProxy(QVFramework::IQVChatClientHandler* handler,
                    const Poco::SharedPtr<manager::CMessageManager>& messageManager);

    // Deletes a chat client on a later tick: a client must not be destroyed while the registry
    // delivers, since its threads may be waiting to post.
    static void DestroyClientLater(QVFramework::IQVChatClient* client);
    // The same, keeping the proxy alive until the client is gone, since the client's threads
    // may still call it; the proxy passes nothing on once detached.
    static void DestroyClientLater(QVFramework::IQVChatClient* client,
                                   const Poco::SharedPtr<CChatClientHandlerProxy>& proxy);
    // Render thread: callbacks still queued or still to come reach no handler.
    void DetachHandler() { m_pHandler = nullptr; }

private:
    void Post(task::CAbstractTask* carrier);

    QVFramework::IQVChatClientHandler* m_pHandler; // not owned
    Poco::SharedPtr<manager::CMessageManager> m_spMessageManager;
};

} // namespace server
} // namespace QVTemplate
