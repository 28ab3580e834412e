/*
 * Asks how another player, given by id, stands to the user and keeps the answer as an enum.
 */
#pragma once
#include "QVTemplate/storage/getinfo/TGetInfo.h"

namespace QVTemplate { namespace storage {

// Whether another player is the user's friend.
class CGetInfoUserFriendStatus : public TGetInfo<CGetInfoUserFriendStatus>
{
public:
    enum EFriendStatus
    {
        // Starts at -1 and runs without gaps, because ProcessResponse adds 1 to index its name
        // table; a new value needs a name there and a wider range check.
        eFRIENDSTATUS_UNKNOWN = -1,
        eFRIENDSTATUS_NOT_FRIEND = 0,
        eFRIENDSTATUS_FRIEND = 1,
        eFRIENDSTATUS_AWAITING = 2,
    };

    inline static const std::string NAME{"user_friend_status"};

    explicit CGetInfoUserFriendStatus(long long tpid) : m_llTpid(tpid) {}

    bool ProcessResponse(Json::Value& member) override;
    QV_RECORD_GETTERS(EFriendStatus, Status, m_eStatus)
    Json::Value RequestParams() const { return OneParam("tpid", m_llTpid); }

private:
    long long m_llTpid;
    EFriendStatus m_eStatus = eFRIENDSTATUS_UNKNOWN;
};

}} // namespace QVTemplate::storage
