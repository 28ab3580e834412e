#pragma once
#include "QVTemplate/storage/model/game/CPlayer.h"
#include "QVTemplate/storage/getinfo/TGetInfo.h"

namespace QVTemplate { namespace storage {

typedef std::vector<CPlayer> CPlayerValueList;
typedef Poco::SharedPtr<CPlayerValueList> CPlayerValueListPtr;

// The user's friends, held by value.
class CGetInfoUserFriendList : public TGetInfo<CGetInfoUserFriendList>
{
public:
    inline static const std::string NAME{"user_friend_list"};

    explicit CGetInfoUserFriendList(int wself) : m_iWself(wself) {}

    bool ProcessResponse(Json::Value& member) override { return ReadPlayers(member, *m_pFriendList, true); }
    QV_RECORD_GETTERS(CPlayerValueListPtr, FriendList, m_pFriendList)
    Json::Value RequestParams() const { return m_iWself > 0 ? OneParam("wself", m_iWself) : EmptyParams(); }

    // A friend or requester list reply, null elements skipped; `withTable` also reads the VIP
    // tier and the table identity. False when the reply is not an array.
    static bool ReadPlayers(const Json::Value& member, CPlayerValueList& players, bool withTable);

private:
    CPlayerValueListPtr m_pFriendList{new CPlayerValueList};
    int m_iWself;
};

}} // namespace QVTemplate::storage
