#pragma once
#include "QVTemplate/storage/model/game/CPlayer.h"
#include "QVTemplate/storage/getinfo/TGetInfo.h"

namespace QVTemplate { namespace storage {

// "user_info" for any player id. The reply is read into a new record (a copy of the one given,
// if any): the record given is never written.
class CGetInfoPlayerInfo : public TGetInfo<CGetInfoPlayerInfo>
{
public:
    inline static const std::string NAME{"user_info"};

    explicit CGetInfoPlayerInfo(long long pid) : m_llPid(pid), m_pPlayer(new CPlayer) {}
    CGetInfoPlayerInfo(long long pid, CPlayerPtr player) : m_llPid(pid), m_pPlayer(player) {}

    bool ProcessResponse(Json::Value& member) override;
    QV_RECORD_GETTERS(long long, Pid, m_llPid)
    QV_RECORD_GETTERS(CPlayerPtr, Player, m_pPlayer)
    Json::Value RequestParams() const { return OneParam("uid", m_llPid); }

    // The profile members of a user-info reply, in reply order, into `player`.
    static void ReadPlayer(const Json::Value& member, CPlayer& player);

protected:
    long long m_llPid;
    CPlayerPtr m_pPlayer;
};

}} // namespace QVTemplate::storage
