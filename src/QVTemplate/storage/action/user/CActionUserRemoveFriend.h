#pragma once
#include "QVTemplate/server/CQVServerDataAction.h"

#include <json/json.h>
#include <string>

namespace QVTemplate {
namespace storage {

// user/remove_friend_request: removes the friend request between the user and one player.
class CActionUserRemoveFriend : public QVTemplate::server::CQVServerDataAction
{
public:
    explicit CActionUserRemoveFriend(long long tpid);
    ~CActionUserRemoveFriend() override;

    void PopulateRequest(Json::Value& request) override;
    bool ProcessResponse(Json::Value& response) override;

    virtual long long GetTpid() const { return m_llTpid; }
    virtual long long GetTpid() { return m_llTpid; }

private:
    long long m_llTpid;
};

} // namespace storage
} // namespace QVTemplate
