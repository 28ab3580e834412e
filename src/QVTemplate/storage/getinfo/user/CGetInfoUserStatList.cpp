#include "QVTemplate/storage/getinfo/user/CGetInfoUserStatList.h"

#include "QVTemplate/storage/getinfo/user/CGetInfoUserInfo.h"

#include <mutex>

namespace QVTemplate
{
namespace storage
{

bool CGetInfoUserStatList::ProcessResponse(Json::Value& member)
{
    m_jResponse = member;
    const bool hasCounters = member.isObject() && member.isMember("-");
    if (hasCounters)
        ReadGeneralStat(member["-"], m_generalStat);
    // The caller's records are the signed-in user's caches, which the render thread reads.
    std::lock_guard<std::mutex> lock(CGetInfoUserInfo::UserMutex());
    if (m_pCallerReply)
        *m_pCallerReply = member;
    if (hasCounters && m_pCallerStat)
        ReadGeneralStat(member["-"], *m_pCallerStat);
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
