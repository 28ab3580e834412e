/*
 * Builds the daily bonus table from a reply keyed by day number.
 */
#include "QVTemplate/storage/getinfo/game/CGetInfoBaseDailyBonusList.h"

namespace QVTemplate { namespace storage {

bool CGetInfoBaseDailyBonusList::ProcessResponse(Json::Value& member)
{
    if (member.isNull())
        return false;
    // Counts through digit characters, so a key is one character long. Skipped days shift the
    // list: with only "1" and "3" present, day 3 sits at index 1.
    for (char day = '1'; day <= '7'; ++day)
    {
        const std::string key(1, day);
        if (member.isMember(key))
            m_pBonusList->push_back(GetBonusItem(key, member));
    }
    return true;
}

Poco::SharedPtr<CBonus> CGetInfoBaseDailyBonusList::GetBonusItem(std::string key, Json::Value& reply)
{
    Poco::SharedPtr<CBonus> bonus(new CBonus);
    TRecordReader<CBonus>(reply[key], *bonus).Int("rwd", &CBonus::SetRwdType).Int("rwd_qty", &CBonus::SetRwdQty);
    return bonus;
}

}} // namespace QVTemplate::storage
