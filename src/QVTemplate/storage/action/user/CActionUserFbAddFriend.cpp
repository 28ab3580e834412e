/*
 * Sends a Facebook id and token with the command that adds friends; both are passed on just as the
 * constructor received them.
 */
#include "QVTemplate/storage/action/user/CActionUserFbAddFriend.h"


#include <stdexcept>

namespace QVTemplate {
namespace storage {

CActionUserFbAddFriend::CActionUserFbAddFriend(const std::string& fbId, const std::string& fbToken)
    : QVTemplate::server::CQVServerDataAction("user", "add_fb_friend"),
      m_strFbId(fbId),
      m_strFbToken(fbToken)
{
}

CActionUserFbAddFriend::~CActionUserFbAddFriend() {}

void CActionUserFbAddFriend::PopulateRequest(Json::Value& request)
{
    WriteCommand(request);
    request["fbid"] = m_strFbId;
    request["fbtoken"] = m_strFbToken;
}

bool CActionUserFbAddFriend::ProcessResponse(Json::Value& /*response*/)
{
    // The reply is not read, so no count or list of added friends is available from this object.
    return true;
}

} // namespace storage
} // namespace QVTemplate
