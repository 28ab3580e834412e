/*
 * Reads the VIP tiers, one CVip for each element of the reply.
 */
#include "QVTemplate/storage/getinfo/game/CGetInfoVipList.h"

namespace QVTemplate { namespace storage {

bool CGetInfoVipList::ProcessResponse(Json::Value& member)
{
    // Delegates to the base class list parse, which must be qualified or this method would call
    // itself.
    return ParseCatchingAll("CGetInfoVipList", [&] { return TGetInfoList::ProcessResponse(member); });
}

void CGetInfoVipList::ReadRecord(const Json::Value& element, CVip& record)
{
    TRecordReader<CVip>(element, record)
        .Int("vip", &CVip::SetVip)
        .Int64("point", &CVip::SetPoint)
        .Float("multi", &CVip::SetMulti)
        .Int("gift_dur", &CVip::SetGiftDur);
}

}} // namespace QVTemplate::storage
