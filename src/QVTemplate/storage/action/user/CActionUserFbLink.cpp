/*
 * Sends the Facebook id, name and token that link an account, and reads nothing from the reply.
 */
#include "QVTemplate/storage/action/user/CActionUserFbLink.h"


#include <stdexcept>

namespace QVTemplate {
namespace storage {

CActionUserFbLink::CActionUserFbLink(const std::string& fbId, const std::string& fbName, const std::string& fbToken)
    : QVTemplate::server::CQVServerDataAction("user", "fb_link"),
      m_strFbId(fbId),
      m_strFbName(fbName),
      m_strFbToken(fbToken)
{
}

CActionUserFbLink::~CActionUserFbLink() {}

void CActionUserFbLink::PopulateRequest(Json::Value& request)
{
    WriteCommand(request);
    // The three members are written even when their strings are empty; no check is made here or in
    // the constructor.
    request["fbid"] = m_strFbId;
    request["fbname"] = m_strFbName;
    request["fbtoken"] = m_strFbToken;
}

bool CActionUserFbLink::ProcessResponse(Json::Value& /*response*/)
{
    return true;
}

} // namespace storage
} // namespace QVTemplate
