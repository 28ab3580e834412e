#pragma once
#include <json/json.h>

namespace QVTemplate { namespace storage {

// Base of a game's own statistics record: keeps the per-gamble statistics object of the
// "user_stats" reply for the derived record to read.
class CGameUserStat
{
public:
    CGameUserStat(const Json::Value& stats, int gambleId) : m_jStats(stats), m_iGambleId(gambleId) {}
    CGameUserStat(const CGameUserStat&) = default;
    virtual ~CGameUserStat() = default;
    virtual long long GetWinBiggestChipsCount() = 0;

protected:
    Json::Value m_jStats;
    int m_iGambleId;
};

}} // namespace QVTemplate::storage
