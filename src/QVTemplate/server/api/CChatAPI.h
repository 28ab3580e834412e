#pragma once
#include <string>
#include <vector>
#include "QVTemplate/server/api/CServerAPIRequest.h"
#include "QVTemplate/storage/model/game/EChatroomMode.h"
namespace QVTemplate { namespace server {

// Where a chat room is.
class CChatAPI
{
public:
    virtual ~CChatAPI() = default;

    // The room type is not sent: the key alone tells the public room (0) from a private one.
    CQVServerCommunicatorPtr GetChatroomInfo(int operation, storage::EChatroomType roomType, const unsigned long long& roomKey,
                                             storage::EChatroomMode mode, QV_API_HANDLER_ARGS);
};

}} // namespace QVTemplate::server
