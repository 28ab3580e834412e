/*
 * Sends a friend request for the one player id given at construction; the reply is not examined.
 */
#include "QVTemplate/storage/action/user/CActionUserAddFriend.h"


#include <stdexcept>

namespace QVTemplate {
namespace storage {

CActionUserAddFriend::CActionUserAddFriend(long long tpid)
    : QVTemplate::server::CQVServerDataAction("user", "add_friend"),
      m_llTpid(tpid)
{
}

CActionUserAddFriend::~CActionUserAddFriend() {}

void CActionUserAddFriend::PopulateRequest(Json::Value& request)
{
    WriteCommand(request);
    // The cast names the library's own 64-bit type, which may be long, not long long.
    request["tpid"] = static_cast<Json::Int64>(m_llTpid);
}

bool CActionUserAddFriend::ProcessResponse(Json::Value& /*response*/)
{
    return true;
}

} // namespace storage
} // namespace QVTemplate
