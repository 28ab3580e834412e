/*
 * Builds the request for the society list: one query and no action, with the caller's handlers
 * passed through.
 */
#include "QVTemplate/server/api/CSocietyAPI.h"
#include "QVTemplate/storage/getinfo/game/CGetInfoSocietyList.h"

namespace QVTemplate { namespace server {

CQVServerCommunicatorPtr CSocietyAPI::GetSocietyList(int operation, QV_API_HANDLER_PARAMS)
{
    return QV_API_HANDLER_REQUEST(operation).Query(new storage::CGetInfoSocietyList);
}

}} // namespace QVTemplate::server
