/*
 * Sends the token held by the action as the apndt member of a notice/update_apndt request and
 * accepts whatever reply comes back.
 */
#include "QVTemplate/storage/action/CActionNoticeUpdateApndt.h"


#include <stdexcept>

namespace QVTemplate {
namespace storage {

CActionNoticeUpdateApndt::CActionNoticeUpdateApndt(const std::string& apndt)
    : QVTemplate::server::CQVServerDataAction("notice", "update_apndt"),
      m_strApndt(apndt)
{
}

CActionNoticeUpdateApndt::~CActionNoticeUpdateApndt() {}

void CActionNoticeUpdateApndt::PopulateRequest(Json::Value& request)
{
    WriteCommand(request);
    request["apndt"] = m_strApndt;
}

bool CActionNoticeUpdateApndt::ProcessResponse(Json::Value& /*response*/)
{
    // Nothing is read from the reply, so true says nothing about its content.
    return true;
}

} // namespace storage
} // namespace QVTemplate
