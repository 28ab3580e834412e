/*
 * Copies the user's daily-bonus state from the reply into the record the query holds.
 */
#include "QVTemplate/storage/getinfo/user/CGetInfoPlayerDailyBonus.h"

namespace QVTemplate { namespace storage {

bool CGetInfoPlayerDailyBonus::ProcessResponse(Json::Value& member)
{
    if (member.isNull())
        return false;
    bool ok = false;
    m_pUserBonus->SetConDay(utils::JsonUtil::GetInt(member, "con_day", ok));
    // Only the value 1 means active; an absent member defaults to 0, hence inactive.
    m_pUserBonus->SetActive(utils::JsonUtil::GetOptionalInt(member, "active", 0, ok) == 1);
    m_pUserBonus->SetNextCutOffTs(utils::JsonUtil::GetInt(member, "next_cutoff_ts", ok));
    return true;
}

}} // namespace QVTemplate::storage
