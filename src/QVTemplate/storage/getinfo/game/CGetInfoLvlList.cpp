/*
 * Reads the level table, one CLevel for each element, with the level's reward flattened into the
 * same record.
 */
#include "QVTemplate/storage/getinfo/game/CGetInfoLvlList.h"

namespace QVTemplate { namespace storage {

bool CGetInfoLvlList::ProcessResponse(Json::Value& member)
{
    // The base class parse is named explicitly to avoid recursion into this override.
    return ParseCatchingAll("CGetInfoLvlList", [&] { return TGetInfoList::ProcessResponse(member); });
}

void CGetInfoLvlList::ReadRecord(const Json::Value& element, CLevel& record)
{
    TRecordReader<CLevel>(element, record)
        .Int("lvl", &CLevel::SetLevel)
        .String("title", &CLevel::SetTitle)
        .Int64("exp", &CLevel::SetExp);
    // An amount absent from the reward object defaults to 0; without a reward object the three
    // reward setters are not called at all.
    if (element.isMember("reward") && element["reward"].isObject())
        TRecordReader<CLevel>(element["reward"], record)
            .OptionalInt("gold", 0, &CLevel::SetRewardGold)
            .OptionalInt("chip", 0, &CLevel::SetRewardChip)
            .OptionalInt("ticket", 0, &CLevel::SetRewardTicket);
}

}} // namespace QVTemplate::storage
