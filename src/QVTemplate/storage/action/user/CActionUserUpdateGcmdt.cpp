/*
 * Sends an Android push token under one of two commands and accepts the reply unread.
 */
#include "QVTemplate/storage/action/user/CActionUserUpdateGcmdt.h"


#include <stdexcept>

namespace QVTemplate {
namespace storage {

CActionUserUpdateGcmdt::CActionUserUpdateGcmdt(const std::string& gcmdt, int nflag, bool amazon)
    : m_strGcmdt(gcmdt),
      m_iNflag(nflag),
      m_bAmazon(amazon)
{
    // The base is default-constructed here, so the command is set in the body, before
    // PopulateRequest can call WriteCommand.
    m_strController = "user";
    m_strAction = amazon ? "update_admdt" : "update_gcmdt";
}

CActionUserUpdateGcmdt::~CActionUserUpdateGcmdt() {}

void CActionUserUpdateGcmdt::PopulateRequest(Json::Value& request)
{
    WriteCommand(request);
    // Must follow the same flag as the action: update_admdt goes with admdt, update_gcmdt with
    // gcmdt.
    request[m_bAmazon ? "admdt" : "gcmdt"] = m_strGcmdt;
    request["set_game"] = m_iNflag;
}

bool CActionUserUpdateGcmdt::ProcessResponse(Json::Value& /*response*/)
{
    return true;
}

} // namespace storage
} // namespace QVTemplate
