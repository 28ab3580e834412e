#pragma once
#include "QVTemplate/server/CQVServerDataAction.h"

#include <json/json.h>
#include <string>

namespace QVTemplate {
namespace storage {

// user/add_friend: a friend request to one player (64-bit id).
class CActionUserAddFriend : public QVTemplate::server::CQVServerDataAction
{
public:
    explicit CActionUserAddFriend(long long tpid);
    ~CActionUserAddFriend() override;

    void PopulateRequest(Json::Value& request) override;
    bool ProcessResponse(Json::Value& response) override;

    virtual long long GetTpid() const { return m_llTpid; }
    virtual long long GetTpid() { return m_llTpid; }

private:
    long long m_llTpid;
};

} // namespace storage
} // namespace QVTemplate
