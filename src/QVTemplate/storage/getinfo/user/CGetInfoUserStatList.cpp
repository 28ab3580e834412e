/*
 * Keeps the whole reply as raw JSON, parses the general counters out of its "-" member, and hands
 * copies of both on for the signed-in player. The caller's two pointers only tell which copies are
 * wanted; what they point to is neither read nor written here.
 */
#include "QVTemplate/storage/getinfo/user/CGetInfoUserStatList.h"

#include "QVTemplate/storage/getinfo/user/ISignedInRecords.h"

namespace QVTemplate
{
namespace storage
{

bool CGetInfoUserStatList::ProcessResponse(Json::Value& member)
{
    m_jResponse = member;
    // Testing isMember first keeps the non-const operator[] below from adding a null "-" member to
    // the reply.
    const bool hasCounters = member.isObject() && member.isMember("-");
    if (hasCounters)
        ReadGeneralStat(member["-"], m_generalStat);
    // Given the signed-in player's caches, new ones replace them whole; the counters only when
    // the reply has them.
    Poco::SharedPtr<CGeneralStat> stat;
    Poco::SharedPtr<Json::Value> raw;
    // A copy, because m_generalStat can still change through SetGeneralStat, while a published
    // record must not be written again.
    if (m_pCallerStat && hasCounters)
        stat = new CGeneralStat(m_generalStat);
    if (m_pCallerReply)
        raw = new Json::Value(member);
    // With both caller pointers given but no "-" in the reply, stat stays null and only raw brings
    // something new.
    if (stat || raw)
        WithSignedInRecords([&](ISignedInRecords& records) { records.PublishUserStats(stat, raw); });
    return true;
}

void CGetInfoUserStatList::ReadGeneralStat(const Json::Value& counters, CGeneralStat& stat)
{
    TRecordReader<CGeneralStat>(counters, stat)
        .Int("friend_cnt", &CGeneralStat::SetFriendCount)
        .Int("recv_gift", &CGeneralStat::SetRecevieGiftCount)
        .Int("send_gift", &CGeneralStat::SetSendGiftCount)
        .Int("win_chip", &CGeneralStat::SetWinChipTotalCount)
        .Int("consec_win", &CGeneralStat::SetConsecWinCount)
        .Int("consec_play", &CGeneralStat::SetConsecPlayCount)
        .Int("play_per_day", &CGeneralStat::SetPlayerPerDayCount);
}

Json::Value CGetInfoUserStatList::RequestParams() const
{
    Json::Value params = OneParam("uid", m_llPid);
    params["gamble_ids"] = IdArray(m_gambleIds);
    return params;
}

} // namespace storage
} // namespace QVTemplate
