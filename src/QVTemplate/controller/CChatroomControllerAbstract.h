#pragma once
#include "QVTemplate/controller/CBaseController.h"
#include "QVTemplate/controller/IChatroomListener.h"
#include "QVTemplate/storage/model/game/CChatMessageInfo.h"

#include <Poco/AutoPtr.h>
#include <Poco/SharedPtr.h>

#include <deque>
#include <string>

namespace QVTemplate
{
namespace controller
{

// One chat room: its lines newest first and the one listener told about each new line. This
// body keeps the local lines only; the room's connection comes with the chat screens.
class CChatroomControllerAbstract : public CBaseController
{
public:
    typedef std::deque<Poco::SharedPtr<storage::CChatMessageInfo>> MessageList;

    // Room key -1 is the public room, any other a table id; null when the room cannot be set up.
    static Poco::AutoPtr<CChatroomControllerAbstract> Create(long long roomKey);

    virtual bool Init(long long roomKey);
    virtual void ShowChatroom();
    virtual void HideChatroom();
    virtual const MessageList& GetChatMessageList() const { return m_messages; }
    virtual void SetChatroomListener(IChatroomListener* listener) { m_pListener = listener; }
    // A local line (a join, a leave, a purchase), shown as from that player.
    virtual void AddMessage(const std::string& name, const std::string& text, long long playerId);

    long long GetRoomKey() const { return m_llRoomKey; }
    bool IsShown() const { return m_bShown; }

protected:
    CChatroomControllerAbstract();
    ~CChatroomControllerAbstract() override;

    MessageList m_messages;
    long long m_llRoomKey;
    IChatroomListener* m_pListener; // not owned
    bool m_bShown;
};

} // namespace controller
} // namespace QVTemplate
