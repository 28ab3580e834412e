/*
 * Turns a chat room lookup into a server request holding one query, and attaches the caller's
 * handler. The unnamed room type is accepted but unused.
 */
#include "QVTemplate/server/api/CChatAPI.h"
#include "QVTemplate/storage/getinfo/catalog/CGetInfoChatroomInfo.h"

namespace QVTemplate { namespace server {

CQVServerCommunicatorPtr CChatAPI::GetChatroomInfo(int operation, storage::EChatroomType, const unsigned long long& roomKey,
                                                   storage::EChatroomMode mode, QV_API_HANDLER_PARAMS)
{
    return QV_API_HANDLER_REQUEST(operation).Query(new storage::CGetInfoChatroomInfo(roomKey, mode));
}

}} // namespace QVTemplate::server
