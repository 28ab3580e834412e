/*
 * Keeps the Facebook id and token from construction until PopulateRequest writes them; neither can
 * be changed afterwards.
 */
#pragma once
#include "QVTemplate/server/CQVServerDataAction.h"

#include <json/json.h>
#include <string>

namespace QVTemplate {
namespace storage {

// user/add_fb_friend: adds friends through the user's Facebook account.
class CActionUserFbAddFriend : public QVTemplate::server::CQVServerDataAction
{
public:
    CActionUserFbAddFriend(const std::string& fbId, const std::string& fbToken);
    ~CActionUserFbAddFriend() override;

    void PopulateRequest(Json::Value& request) override;
    bool ProcessResponse(Json::Value& response) override;

    // The getters return copies, so the strings that will be sent cannot be altered through them.
    virtual std::string GetFbid() const { return m_strFbId; }
    virtual std::string GetFbid() { return m_strFbId; }
    virtual std::string GetFbToken() const { return m_strFbToken; }
    virtual std::string GetFbToken() { return m_strFbToken; }

private:
    // Own copy, so the caller's string need not outlive the constructor call.
    std::string m_strFbId;
    std::string m_strFbToken;
};

} // namespace storage
} // namespace QVTemplate
