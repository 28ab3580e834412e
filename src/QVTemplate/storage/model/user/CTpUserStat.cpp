#include "QVTemplate/storage/model/user/CTpUserStat.h"
#include "QVTemplate/storage/getinfo/GetInfoReader.h"

namespace QVTemplate { namespace storage {

namespace {

// The integers of an array member; empty when the member is missing or not an array.
template <class S>
void ReadIntArray(const Json::Value& node, const char* key, CTpUserStat& stat, S set)
{
    std::vector<int> values;
    if (node.isMember(key) && node[key].isArray())
        for (const Json::Value& v : node[key])
            values.push_back(v.isConvertibleTo(Json::intValue) ? v.asInt() : 0);
    (stat.*set)(values);
}

} // namespace

CTpUserStat::CTpUserStat(const Json::Value& stats) : CGameUserStat(stats, 1)
{
    const std::string key = std::to_string(m_iGambleId);
    // A game member that is no object is refused like a missing one: the counters stay at zero.
    if (!m_jStats.isObject() || !m_jStats.isMember(key) || !m_jStats[key].isObject())
        return;
    const Json::Value& game = m_jStats[key];
    TRecordReader<CTpUserStat>(game, *this)
        .Int("tp_play", &CTpUserStat::SetHandsPlayCount)
        .Int("tp_win", &CTpUserStat::SetHandsWonCount)
        .Int("tp_elim", &CTpUserStat::SetPlayerEliminatedCount);
    ReadIntArray(game, "tp_win_patt", *this, &CTpUserStat::SetWinPattern);
    TRecordReader<CTpUserStat>(game, *this)
        .Int("tp_raise", &CTpUserStat::SetRaiseCount)
        .Int("tp_call", &CTpUserStat::SetCallCount)
        .Int("tp_fold", &CTpUserStat::SetFoldCount)
        .Int("tp_all_in", &CTpUserStat::SetAllinCount)
        .Int("tp_loose_all", &CTpUserStat::SetLooseCount)
        .Int("tp_win_chip", &CTpUserStat::SetWinChipCountInCardhall)
        .Int("tp_win_biggest_chip", &CTpUserStat::SetWinBiggestChipsCount);
    ReadIntArray(game, "tp_best_hand", *this, &CTpUserStat::SetBestHand);
}

}} // namespace QVTemplate::storage
