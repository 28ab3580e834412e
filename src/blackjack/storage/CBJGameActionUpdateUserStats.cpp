/*
 * Builds the request that reports blackjack statistics for a user. The constructor and setters
 * store the figures, and PopulateRequest turns them into a list of type and value pairs. That list
 * is written into the request as one string. The response is accepted without being read.
 */
#include "blackjack/storage/CBJGameActionUpdateUserStats.h"

namespace blackjack {
namespace storage {

CBJGameActionUpdateUserStats::CBJGameActionUpdateUserStats(int handsPlayCnt, int blackjackCnt, int winCnt,
                                                           int loseCnt, int pushCnt, long long winChips,
                                                           long long biggestChips, const std::vector<int>& winPattern)
    : QVTemplate::server::CQVServerDataAction("user", "update_user_stats")
    , m_iHandsPlayCnt(handsPlayCnt)
    , m_iBlackjackCnt(blackjackCnt)
    , m_iWinCnt(winCnt)
    , m_iLoseCnt(loseCnt)
    , m_iPushCnt(pushCnt)
    , m_llWinChips(winChips)
    , m_llBiggestChips(biggestChips)
    , m_vWinPattern(winPattern)
{
}

CBJGameActionUpdateUserStats::~CBJGameActionUpdateUserStats() = default;

// Reads the fields at the time of the call, so a setter used later has no effect on a request
// already filled.
void CBJGameActionUpdateUserStats::PopulateRequest(Json::Value& request)
{
    WriteCommand(request);
    Json::Value list(Json::arrayValue);
    // Captures the list by reference, so each call appends one entry, such as type "bj_win" with
    // value 3. Entries keep the order of the calls below.
    auto add = [&list](const char* type, const Json::Value& value) {
        Json::Value entry(Json::objectValue);
        entry["type"] = type;
        entry["value"] = value;
        list.append(entry);
    };
    add("bj_play", m_iHandsPlayCnt);
    add("bj_bj", m_iBlackjackCnt);
    add("bj_win", m_iWinCnt);
    add("bj_lose", m_iLoseCnt);
    add("bj_push", m_iPushCnt);
    // The cast selects the 64-bit integer constructor, so amounts above 2147483647 are kept whole.
    add("bj_win_chip", Json::Value(static_cast<Json::Int64>(m_llWinChips)));
    add("bj_win_biggest_chip", Json::Value(static_cast<Json::Int64>(m_llBiggestChips)));
    // The empty test must come first, because front() on an empty vector is undefined. A list
    // starting with -1 counts as having no patterns, and the entry is then left out altogether
    // instead of being sent empty.
    if (!m_vWinPattern.empty() && m_vWinPattern.front() != -1)
    {
        Json::Value patterns(Json::arrayValue);
        for (int id : m_vWinPattern)
            patterns.append(id);
        add("bj_win_patt", patterns);
    }
    // The list is sent as text: "stats_list" holds a string containing JSON, not a nested array,
    // so the reader has to parse it a second time.
    request["stats_list"] = list.toStyledString();
}

// Reports success whatever the response contains.
bool CBJGameActionUpdateUserStats::ProcessResponse(Json::Value&) { return true; }

void CBJGameActionUpdateUserStats::SetHandsPlayCnt(const int& value) { m_iHandsPlayCnt = value; }
const int& CBJGameActionUpdateUserStats::GetHandsPlayCnt() const { return m_iHandsPlayCnt; }
int& CBJGameActionUpdateUserStats::GetHandsPlayCnt() { return m_iHandsPlayCnt; }
void CBJGameActionUpdateUserStats::SetBlackjackCnt(const int& value) { m_iBlackjackCnt = value; }
const int& CBJGameActionUpdateUserStats::GetBlackjackCnt() const { return m_iBlackjackCnt; }
int& CBJGameActionUpdateUserStats::GetBlackjackCnt() { return m_iBlackjackCnt; }
void CBJGameActionUpdateUserStats::SetWinCnt(const int& value) { m_iWinCnt = value; }
const int& CBJGameActionUpdateUserStats::GetWinCnt() const { return m_iWinCnt; }
int& CBJGameActionUpdateUserStats::GetWinCnt() { return m_iWinCnt; }
void CBJGameActionUpdateUserStats::SetLoseCnt(const int& value) { m_iLoseCnt = value; }
const int& CBJGameActionUpdateUserStats::GetLoseCnt() const { return m_iLoseCnt; }
int& CBJGameActionUpdateUserStats::GetLoseCnt() { return m_iLoseCnt; }
void CBJGameActionUpdateUserStats::SetPushCnt(const int& value) { m_iPushCnt = value; }
const int& CBJGameActionUpdateUserStats::GetPushCnt() const { return m_iPushCnt; }
int& CBJGameActionUpdateUserStats::GetPushCnt() { return m_iPushCnt; }
void CBJGameActionUpdateUserStats::SetWinChips(const long long& value) { m_llWinChips = value; }
// The const getter returns a reference to the field, so it shows later changes and must not
// outlive this object.
const long long& CBJGameActionUpdateUserStats::GetWinChips() const { return m_llWinChips; }
long long& CBJGameActionUpdateUserStats::GetWinChips() { return m_llWinChips; }
void CBJGameActionUpdateUserStats::SetBiggestChips(const long long& value) { m_llBiggestChips = value; }
const long long& CBJGameActionUpdateUserStats::GetBiggestChips() const { return m_llBiggestChips; }
long long& CBJGameActionUpdateUserStats::GetBiggestChips() { return m_llBiggestChips; }
void CBJGameActionUpdateUserStats::SetWinPattern(const std::vector<int>& value) { m_vWinPattern = value; }
const std::vector<int>& CBJGameActionUpdateUserStats::GetWinPattern() const { return m_vWinPattern; }
std::vector<int>& CBJGameActionUpdateUserStats::GetWinPattern() { return m_vWinPattern; }

} // namespace storage
} // namespace blackjack
