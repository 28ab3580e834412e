/*
 * Turns the blackjack part of a user's statistics JSON into typed counters. Both constructors let
 * the base class take the statistics first and then run ProcessResponse, which copies the values
 * out of m_jStats. From then on the accessors work on the counters alone: a setter does not write
 * back to the JSON, so running ProcessResponse again replaces set values with those of the JSON.
 */
#include "blackjack/storage/CBJPlayerStat.h"

#include "QVTemplate/utils/JsonUtil.h"

namespace blackjack {
namespace storage {

// The base is complete and the counters already hold their zero defaults when the body runs, so
// ProcessResponse can read m_jStats and may leave early.
CBJPlayerStat::CBJPlayerStat(const Json::Value& stats) : QVTemplate::storage::CGameUserStat(stats, 2)
{
    ProcessResponse();
}

CBJPlayerStat::CBJPlayerStat(const QVTemplate::storage::CGameUserStat& stats) : QVTemplate::storage::CGameUserStat(stats)
{
    ProcessResponse();
}

CBJPlayerStat::~CBJPlayerStat() = default;

void CBJPlayerStat::ProcessResponse()
{
    // The type test must come first, because jsoncpp rejects a member lookup on an array, number
    // or text. Without the member test, the non-const operator[] would insert an empty "2" into
    // the statistics. Leaving here keeps the counters as they were, which is 0 during
    // construction.
    if (!m_jStats.isObject() || !m_jStats.isMember("2"))
        return;
    const Json::Value& game = m_jStats["2"];
    using QVTemplate::utils::JsonUtil;
    bool ok = true;
    m_llTotalWinning = JsonUtil::GetInt64(game, "bj_win_chip", ok);
    m_llBiggestWin = JsonUtil::GetInt64(game, "bj_win_biggest_chip", ok);
    m_iWinCount = JsonUtil::GetInt(game, "bj_win", ok);
    m_iPlayCount = JsonUtil::GetInt(game, "bj_play", ok);
    m_iLoseCount = JsonUtil::GetInt(game, "bj_lose", ok);
    m_iPushCount = JsonUtil::GetInt(game, "bj_push", ok);
    m_iBlackJackCount = JsonUtil::GetInt(game, "bj_bj", ok);
}

// The non-const form overrides the base class's method and the const form serves const objects;
// both return the biggest single win, not the total.
long long CBJPlayerStat::GetWinBiggestChipsCount() { return m_llBiggestWin; }
long long CBJPlayerStat::GetWinBiggestChipsCount() const { return m_llBiggestWin; }

void CBJPlayerStat::SetTotalWinning(const long long& value) { m_llTotalWinning = value; }
const long long& CBJPlayerStat::GetTotalWinning() const { return m_llTotalWinning; }
long long& CBJPlayerStat::GetTotalWinning() { return m_llTotalWinning; }
void CBJPlayerStat::SetBiggestWin(const long long& value) { m_llBiggestWin = value; }
const long long& CBJPlayerStat::GetBiggestWin() const { return m_llBiggestWin; }
long long& CBJPlayerStat::GetBiggestWin() { return m_llBiggestWin; }
void CBJPlayerStat::SetWinCount(const int& value) { m_iWinCount = value; }
const int& CBJPlayerStat::GetWinCount() const { return m_iWinCount; }
int& CBJPlayerStat::GetWinCount() { return m_iWinCount; }
void CBJPlayerStat::SetPlayCount(const int& value) { m_iPlayCount = value; }
const int& CBJPlayerStat::GetPlayCount() const { return m_iPlayCount; }
int& CBJPlayerStat::GetPlayCount() { return m_iPlayCount; }
void CBJPlayerStat::SetLoseCount(const int& value) { m_iLoseCount = value; }
const int& CBJPlayerStat::GetLoseCount() const { return m_iLoseCount; }
int& CBJPlayerStat::GetLoseCount() { return m_iLoseCount; }
void CBJPlayerStat::SetPushCount(const int& value) { m_iPushCount = value; }
const int& CBJPlayerStat::GetPushCount() const { return m_iPushCount; }
int& CBJPlayerStat::GetPushCount() { return m_iPushCount; }
void CBJPlayerStat::SetBlackJackCount(const int& value) { m_iBlackJackCount = value; }
const int& CBJPlayerStat::GetBlackJackCount() const { return m_iBlackJackCount; }
int& CBJPlayerStat::GetBlackJackCount() { return m_iBlackJackCount; }

} // namespace storage
} // namespace blackjack
