/*
 * Sends a push token under one of two action names, with a matching member name, selected by the
 * Amazon flag.
 */
#include "QVTemplate/storage/action/CActionNoticeUpdateGcmdt.h"


#include <stdexcept>

namespace QVTemplate {
namespace storage {

CActionNoticeUpdateGcmdt::CActionNoticeUpdateGcmdt(const std::string& gcmdt, bool amazon)
    : m_strGcmdt(gcmdt),
      m_bAmazon(amazon)
{
    m_strController = "notice";
    m_strAction = amazon ? "update_admdt" : "update_gcmdt";
}

CActionNoticeUpdateGcmdt::~CActionNoticeUpdateGcmdt() {}

void CActionNoticeUpdateGcmdt::PopulateRequest(Json::Value& request)
{
    WriteCommand(request);
    // The member name follows the same flag that chose the action in the constructor: true pairs
    // update_admdt with admdt, false pairs update_gcmdt with gcmdt.
    request[m_bAmazon ? "admdt" : "gcmdt"] = m_strGcmdt;
}

bool CActionNoticeUpdateGcmdt::ProcessResponse(Json::Value& /*response*/)
{
    return true;
}

} // namespace storage
} // namespace QVTemplate
