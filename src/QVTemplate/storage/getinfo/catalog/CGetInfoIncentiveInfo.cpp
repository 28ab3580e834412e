/*
 * Reads the reward of an incentive reply into a new record and attaches it to the incentive info.
 */
#include "QVTemplate/storage/getinfo/catalog/CGetInfoIncentiveInfo.h"
#include <iostream>

namespace QVTemplate { namespace storage {

bool CGetInfoIncentiveInfo::ProcessResponse(Json::Value& member)
{
    // Tested first because isMember may only be called on an object or a null value.
    if (!member.isObject())
        return false;
    if (!member.isMember("reward"))
    {
        std::cout << "[CGetInfoIncentiveInfo]missing param: reward" << std::flush;
        return false;
    }
    Poco::SharedPtr<CReward> reward(new CReward);
    TRecordReader<CReward>(member["reward"], *reward)
        .Int64("chip", &CReward::SetChip)
        .Int("gold", &CReward::SetGold)
        .Int("ticket", &CReward::SetTicket);
    m_pIncentiveInfo->SetReward(reward);
    return true;
}

}} // namespace QVTemplate::storage
