#pragma once
#include "QVTemplate/storage/getinfo/user/CGetInfoPlayerInfo.h"
#include "QVTemplate/storage/model/user/CUser.h"

namespace QVTemplate { namespace storage {

// "user_info" for the signed-in user. The reply is read into a new record of the query's own,
// starting from the newest signed-in record (the one given when none is installed), and handed
// to the signed-in records (ISignedInRecords), which swap it in on the render thread. The record
// given is never written: readers on any thread hold records nobody writes.
class CGetInfoUserInfo : public TGetInfo<CGetInfoUserInfo, CGetInfoPlayerInfo>
{
public:
    inline static const std::string NAME{"user_info"};

    explicit CGetInfoUserInfo(CUserPtr user) : TGetInfo(0, user), m_pUser(user) {}

    bool ProcessResponse(Json::Value& member) override;
    virtual void SetUser(CUserPtr user) { m_pUser = user; m_pPlayer = user; }
    // Before the reply, the record given; after it, the reply's own new record.
    QV_RECORD_GETTERS(CUserPtr, User, m_pUser)
    Json::Value RequestParams() const { return NoParams(); }

    // A copy of the record; null for null.
    static CUserPtr Snapshot(const CUserPtr& user);

private:
    CUserPtr m_pUser;
};

}} // namespace QVTemplate::storage
