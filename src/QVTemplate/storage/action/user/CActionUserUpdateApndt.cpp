/*
 * Sends user/update_apndt with the push token and an integer flag, and accepts the reply unread.
 */
#include "QVTemplate/storage/action/user/CActionUserUpdateApndt.h"


#include <stdexcept>

namespace QVTemplate {
namespace storage {

CActionUserUpdateApndt::CActionUserUpdateApndt(const std::string& apndt, int nflag)
    : QVTemplate::server::CQVServerDataAction("user", "update_apndt"),
      m_strApndt(apndt),
      m_iNflag(nflag)
{
}

CActionUserUpdateApndt::~CActionUserUpdateApndt() {}

void CActionUserUpdateApndt::PopulateRequest(Json::Value& request)
{
    WriteCommand(request);
    // The values are copied into the request here; a setter called later changes only this object.
    request["apndt"] = m_strApndt;
    request["set_game"] = m_iNflag;
}

bool CActionUserUpdateApndt::ProcessResponse(Json::Value& /*response*/)
{
    return true;
}

} // namespace storage
} // namespace QVTemplate
