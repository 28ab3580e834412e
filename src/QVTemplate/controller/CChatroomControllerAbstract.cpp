#include "QVTemplate/controller/CChatroomControllerAbstract.h"

namespace QVTemplate
{
namespace controller
{

CChatroomControllerAbstract::CChatroomControllerAbstract()
    : m_llRoomKey(-1), m_pListener(nullptr), m_bShown(false)
{
}

CChatroomControllerAbstract::~CChatroomControllerAbstract() = default;

Poco::AutoPtr<CChatroomControllerAbstract> CChatroomControllerAbstract::Create(long long roomKey)
{
    Poco::AutoPtr<CChatroomControllerAbstract> room(new CChatroomControllerAbstract());
    if (!room->Init(roomKey))
        return Poco::AutoPtr<CChatroomControllerAbstract>();
    return room;
}

bool CChatroomControllerAbstract::Init(long long roomKey)
{
    m_llRoomKey = roomKey;
    return true;
}

void CChatroomControllerAbstract::ShowChatroom()
{
    m_bShown = true;
}

void CChatroomControllerAbstract::HideChatroom()
{
    m_bShown = false;
}

void CChatroomControllerAbstract::AddMessage(const std::string& name, const std::string& text,
                                             long long playerId)
{
    Poco::SharedPtr<storage::CChatMessageInfo> line(new storage::CChatMessageInfo());
    line->SetName(name);
    line->SetMessage(text);
    line->SetPlayerId(static_cast<unsigned long long>(playerId));
    m_messages.push_front(line);
    if (m_pListener)
        m_pListener->OnReceiveChatMessage(line);
}

} // namespace controller
} // namespace QVTemplate
