#pragma once
#include <mutex>
#include "QVTemplate/storage/getinfo/user/CGetInfoPlayerInfo.h"
#include "QVTemplate/storage/model/user/CUser.h"

namespace QVTemplate { namespace storage {

// "user_info" for the signed-in user: the reply lands in the shared user record itself.
// The reply is read into a scratch copy and written into the shared record in one assignment
// under UserMutex(); readers take a Snapshot() under the same mutex and read that, never the
// shared record, so no reader sees a half-written user.
class CGetInfoUserInfo : public TGetInfo<CGetInfoUserInfo, CGetInfoPlayerInfo>
{
public:
    inline static const std::string NAME{"user_info"};

    explicit CGetInfoUserInfo(CUserPtr user) : TGetInfo(0, user), m_pUser(user) {}

    bool ProcessResponse(Json::Value& member) override;
    virtual void SetUser(CUserPtr user) { m_pUser = user; m_pPlayer = user; }
    QV_RECORD_GETTERS(CUserPtr, User, m_pUser)
    Json::Value RequestParams() const { return NoParams(); }

    static std::mutex& UserMutex();
    // A copy of the record taken under UserMutex(); null for null.
    static CUserPtr Snapshot(const CUserPtr& user);

private:
    CUserPtr m_pUser;
};

}} // namespace QVTemplate::storage
