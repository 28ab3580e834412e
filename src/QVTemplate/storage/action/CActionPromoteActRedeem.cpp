/*
 * Redeems a promotion through promote/act_redeem and keeps the granted amounts. The numeric code
 * is turned into text when the request is built, and the amounts are read from the top level of
 * the reply, not from a nested object.
 */
#include "QVTemplate/storage/action/CActionPromoteActRedeem.h"

#include "QVTemplate/utils/JsonUtil.h"

#include <stdexcept>

using QVTemplate::utils::JsonUtil;

namespace QVTemplate {
namespace storage {

CActionPromoteActRedeem::CActionPromoteActRedeem(int code)
    : QVTemplate::server::CQVServerDataAction("promote", "act_redeem"),
      m_iActionCode(code),
      m_llChip(0),
      m_llGold(0),
      m_iTicket(0)
{
}

CActionPromoteActRedeem::~CActionPromoteActRedeem() {}

void CActionPromoteActRedeem::PopulateRequest(Json::Value& request)
{
    WriteCommand(request);
    // The code is translated here and not in the constructor, so a later SetActionCode still takes
    // effect; 0 gives daily_notice.
    request["act_code"] = m_iActionCode == 0 ? "daily_notice" : "";
}

bool CActionPromoteActRedeem::ProcessResponse(Json::Value& response)
{
    bool ok = false;
    m_llChip = JsonUtil::GetInt64(response, "chip", ok);
    m_llGold = JsonUtil::GetInt(response, "gold", ok);
    m_iTicket = JsonUtil::GetInt(response, "ticket", ok);
    return true;
}

} // namespace storage
} // namespace QVTemplate
