#pragma once
#include "QVTemplate/storage/getinfo/TGetInfo.h"

namespace QVTemplate { namespace storage {

// How many friend requests wait; the reply is the bare count.
class CGetInfoUserFriendRequestCnt : public TGetInfo<CGetInfoUserFriendRequestCnt>
{
public:
    inline static const std::string NAME{"user_friend_request_cnt"};

    bool ProcessResponse(Json::Value& member) override
    {
        if (member.isNull())
            return false;
        m_iFriendRequestCnt = member.asInt();
        return true;
    }
    QV_RECORD_GETTERS(int, FriendRequestCnt, m_iFriendRequestCnt)

private:
    int m_iFriendRequestCnt = 0;
};

}} // namespace QVTemplate::storage
