#pragma once
#include <Poco/SharedPtr.h>

#include "QVTemplate/storage/model/game/EChatroomMode.h"

namespace QVTemplate {
namespace storage { class CCoreManagerGroup; }
namespace server { class CChatAPI; }
namespace task { class IServerHandler; }
} // namespace QVTemplate

namespace QVTemplate { namespace manager {

// Asks the game server where a chat room lives before the chat client connects to it.
// Render thread only; the reply's "chatroom_info" holds room id, token, host and port.
class CChatroomManager
{
public:
    explicit CChatroomManager(const Poco::SharedPtr<storage::CCoreManagerGroup>& group,
                              const Poco::SharedPtr<server::CChatAPI>& api = Poco::SharedPtr<server::CChatAPI>());
    virtual ~CChatroomManager();

    // Operation 24, the public lobby room.
    virtual void GetPublicRoomInfo(const long long& taskId, task::IServerHandler* handler, storage::EChatroomMode mode);
    // Operation 24, a private room by its key; key 0 asks for the public room.
    virtual void GetPrivateRoomInfo(const long long& taskId, task::IServerHandler* handler,
                                    const unsigned long long& roomKey, storage::EChatroomMode mode);

private:
    void Request(const long long& taskId, task::IServerHandler* handler, storage::EChatroomType type,
                 const unsigned long long& roomKey, storage::EChatroomMode mode);

    Poco::SharedPtr<storage::CCoreManagerGroup> m_spCoreManagerGroup;
    Poco::SharedPtr<server::CChatAPI> m_spChatAPI;
};

}} // namespace QVTemplate::manager
