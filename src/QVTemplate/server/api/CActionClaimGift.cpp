/*
 * Builds the item/claim_gift command from three values fixed at construction and reads the gift's
 * name and count out of the reply into members for the getters.
 */
#include "QVTemplate/server/api/CActionClaimGift.h"

#include "QVTemplate/utils/JsonUtil.h"

#include <stdexcept>

using QVTemplate::utils::JsonUtil;

namespace QVTemplate {
namespace server {

CActionClaimGift::CActionClaimGift(const std::string& fbRequestId, const long long& fromPid, int iid)
    : CQVServerDataAction("item", "claim_gift"),
      m_llFromPid(fromPid),
      m_strFbRequestId(fbRequestId),
      m_iItemId(iid),
      m_iRemainCount(0)
{
}

CActionClaimGift::~CActionClaimGift() {}

// The 64-bit cast names the Json::Value overload explicitly, since long long need not be the same
// type as Json::Int64 on a given platform.
void CActionClaimGift::PopulateRequest(Json::Value& request)
{
    WriteCommand(request);
    request["fb_req_id"] = m_strFbRequestId;
    request["from_pid"] = static_cast<Json::Int64>(m_llFromPid);
    request["iid"] = m_iItemId;
}

bool CActionClaimGift::ProcessResponse(Json::Value& response)
{
    bool ok = false;
    m_strGiftName = JsonUtil::GetString(response, "gift_name", ok);
    m_iRemainCount = JsonUtil::GetInt(response, "gift_count", ok);
    return ok;
}

} // namespace server
} // namespace QVTemplate
