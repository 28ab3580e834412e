/*
 * Sends notice/open with the ids and expiry held by the action, then copies the reward amounts out
 * of the reply. PopulateRequest only reads the request fields and ProcessResponse only writes the
 * amounts, which stay 0 until a reply brings a reward object or a setter changes them.
 */
#include "QVTemplate/storage/action/CActionNoticeClaimReward.h"

#include "QVTemplate/utils/JsonUtil.h"

#include <stdexcept>

using QVTemplate::utils::JsonUtil;

namespace QVTemplate {
namespace storage {

CActionNoticeClaimReward::CActionNoticeClaimReward(int noticeId, int mid, long long rewardExpiry)
    : QVTemplate::server::CQVServerDataAction("notice", "open"),
      m_iNoticeId(noticeId),
      m_iMid(mid),
      m_llRewardExpiry(rewardExpiry),
      m_llChip(0),
      m_llGold(0),
      m_iTicket(0)
{
}

CActionNoticeClaimReward::~CActionNoticeClaimReward() {}

void CActionNoticeClaimReward::PopulateRequest(Json::Value& request)
{
    WriteCommand(request);
    request["notice_id"] = m_iNoticeId;
    request["msg_id"] = m_iMid;
    request["rwd_expiry"] = static_cast<Json::Int64>(m_llRewardExpiry);
}

bool CActionNoticeClaimReward::ProcessResponse(Json::Value& response)
{
    // isObject is tested first because JsonCpp accepts isMember only on an object or null. An
    // absent or null reward still counts as success and leaves the amounts as they were.
    if (!response.isObject() || !response.isMember("reward") || response["reward"].isNull())
        return true;
    Json::Value& reward = response["reward"];
    if (!reward.isObject())
        return true;
    bool ok = false;
    m_llChip = JsonUtil::GetInt64(reward, "chip", ok);
    m_llGold = JsonUtil::GetInt(reward, "gold", ok);
    m_iTicket = JsonUtil::GetInt(reward, "ticket", ok);
    return true;
}

} // namespace storage
} // namespace QVTemplate
