#pragma once
#include "QVTemplate/storage/getinfo/user/CGetInfoUserFriendList.h"

namespace QVTemplate { namespace storage {

// Players who asked to be the user's friend, held by value.
class CGetInfoUserFriendRequestList : public TGetInfo<CGetInfoUserFriendRequestList>
{
public:
    inline static const std::string NAME{"user_friend_request_list"};

    bool ProcessResponse(Json::Value& member) override
    {
        return CGetInfoUserFriendList::ReadPlayers(member, *m_pFriendRequestList, false);
    }
    QV_RECORD_GETTERS(CPlayerValueListPtr, FriendRequestList, m_pFriendRequestList)

private:
    CPlayerValueListPtr m_pFriendRequestList{new CPlayerValueList};
};

}} // namespace QVTemplate::storage
