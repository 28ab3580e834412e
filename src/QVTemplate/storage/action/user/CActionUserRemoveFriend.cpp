/*
 * Sends user/remove_friend_request for the one player id given at construction and accepts the
 * reply unread.
 */
#include "QVTemplate/storage/action/user/CActionUserRemoveFriend.h"


#include <stdexcept>

namespace QVTemplate {
namespace storage {

CActionUserRemoveFriend::CActionUserRemoveFriend(long long tpid)
    : QVTemplate::server::CQVServerDataAction("user", "remove_friend_request"),
      m_llTpid(tpid)
{
}

CActionUserRemoveFriend::~CActionUserRemoveFriend() {}

void CActionUserRemoveFriend::PopulateRequest(Json::Value& request)
{
    WriteCommand(request);
    // The cast picks Json::Value's 64-bit constructor, so a large id is not cut down.
    request["tpid"] = static_cast<Json::Int64>(m_llTpid);
}

bool CActionUserRemoveFriend::ProcessResponse(Json::Value& /*response*/)
{
    return true;
}

} // namespace storage
} // namespace QVTemplate
