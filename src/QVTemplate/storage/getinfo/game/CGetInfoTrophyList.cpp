/*
 * Requests the trophies of the given gamble ids and reads each into a record, including its nested
 * multi-hour reward.
 */
#include "QVTemplate/storage/getinfo/game/CGetInfoTrophyList.h"

namespace QVTemplate { namespace storage {

bool CGetInfoTrophyList::ProcessResponse(Json::Value& member)
{
    // Names the base class so that the generic list parse runs, not this method again.
    return ParseCatchingAll("CGetInfoTrophyList", [&] { return TGetInfoList::ProcessResponse(member); });
}

Json::Value CGetInfoTrophyList::RequestParams() const
{
    Json::Value params(Json::objectValue);
    params["gamble_ids"] = IdArray(m_gambleIds);
    return params;
}

void CGetInfoTrophyList::ReadRecord(const Json::Value& element, CTrophy& record)
{
    TRecordReader<CTrophy>(element, record)
        .Int("tid", &CTrophy::SetTid)
        .Int("gamble_id", &CTrophy::SetGambleId)
        .String("name", &CTrophy::SetName)
        .String("desc", &CTrophy::SetDesc)
        .Int("order", &CTrophy::SetOrder);
    // Fills the reward object the trophy already owns, so GetMHourReward must not return null.
    // Without the member that object is left as it was.
    if (element.isMember("mhour_reward"))
        TRecordReader<CMultiHourReward>(element["mhour_reward"], *record.GetMHourReward())
            .Int("rwd", &CMultiHourReward::SetRewardType)
            .Int("rwd_qty", &CMultiHourReward::SetRewardQuantity);
}

}} // namespace QVTemplate::storage
