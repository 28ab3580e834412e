#include "QVTemplate/storage/getinfo/user/CGetInfoUserStatList.h"

namespace QVTemplate { namespace storage {

bool CGetInfoUserStatList::ProcessResponse(Json::Value& member)
{
    m_jResponse = member;
    if (m_pCallerReply)
        *m_pCallerReply = member;
    if (!member.isObject() || !member.isMember("-"))
        return true;
    const Json::Value& counters = member["-"];
    ReadGeneralStat(counters, m_generalStat);
    if (m_pCallerStat)
        ReadGeneralStat(counters, *m_pCallerStat);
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

}} // namespace QVTemplate::storage
