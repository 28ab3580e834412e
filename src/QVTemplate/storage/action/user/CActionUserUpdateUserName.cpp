/*
 * Sends user/update_name with the name given at construction and accepts the reply unread.
 */
#include "QVTemplate/storage/action/user/CActionUserUpdateUserName.h"


#include <stdexcept>

namespace QVTemplate {
namespace storage {

CActionUserUpdateUserName::CActionUserUpdateUserName(const std::string& name)
    : QVTemplate::server::CQVServerDataAction("user", "update_name"),
      m_strName(name)
{
}

CActionUserUpdateUserName::~CActionUserUpdateUserName() {}

void CActionUserUpdateUserName::PopulateRequest(Json::Value& request)
{
    WriteCommand(request);
    // The name goes out exactly as it was given, and an empty one is sent as an empty string.
    request["name"] = m_strName;
}

bool CActionUserUpdateUserName::ProcessResponse(Json::Value& /*response*/)
{
    return true;
}

} // namespace storage
} // namespace QVTemplate
