/*
 * Writes the cross-sell redeem command with its two reference strings into a request. The strings
 * are copied at construction and sent unchecked, so an empty one still appears as a member.
 */
#include "QVTemplate/storage/action/CActionCrossSellRedeem.h"


#include <stdexcept>

namespace QVTemplate {
namespace storage {

CActionCrossSellRedeem::CActionCrossSellRedeem(const std::string& refId, const std::string& refCode)
    : QVTemplate::server::CQVServerDataAction("cross_sell", "redeem"),
      m_strRefId(refId),
      m_strRefCode(refCode)
{
}

CActionCrossSellRedeem::~CActionCrossSellRedeem() {}

void CActionCrossSellRedeem::PopulateRequest(Json::Value& request)
{
    WriteCommand(request);
    request["ref_id"] = m_strRefId;
    request["ref_code"] = m_strRefCode;
}

// Reads nothing from the response and reports success whatever it holds.
bool CActionCrossSellRedeem::ProcessResponse(Json::Value& /*response*/)
{
    return true;
}

} // namespace storage
} // namespace QVTemplate
