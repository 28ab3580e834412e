#pragma once
#include "QVTemplate/storage/model/game/CChatMessageInfo.h"

#include <Poco/SharedPtr.h>

namespace QVTemplate
{
namespace controller
{

// Told about every new line of a chat room.
class IChatroomListener
{
public:
    virtual ~IChatroomListener() = default;
    virtual void OnReceiveChatMessage(const Poco::SharedPtr<storage::CChatMessageInfo>& message) = 0;
};

} // namespace controller
} // namespace QVTemplate
