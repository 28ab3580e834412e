/*
 * Carries a Facebook id, name and token from the constructor to the request, with PopulateRequest
 * writing the call and ProcessResponse taking the reply.
 */
#pragma once
#include "QVTemplate/server/CQVServerDataAction.h"

#include <json/json.h>
#include <string>

namespace QVTemplate {
namespace storage {

// user/fb_link: links the signed-in account to a Facebook account.
class CActionUserFbLink : public QVTemplate::server::CQVServerDataAction
{
public:
    CActionUserFbLink(const std::string& fbId, const std::string& fbName, const std::string& fbToken);
    ~CActionUserFbLink() override;

    void PopulateRequest(Json::Value& request) override;
    bool ProcessResponse(Json::Value& response) override;

    // The const and non-const forms are two separate virtual functions, so a subclass that changes
    // one result has to override both.
    virtual std::string GetFbId() const { return m_strFbId; }
    virtual std::string GetFbId() { return m_strFbId; }
    virtual std::string GetFbToke() const { return m_strFbToken; }
    virtual std::string GetFbToke() { return m_strFbToken; }

private:
    std::string m_strFbId;
    std::string m_strFbName;
    std::string m_strFbToken;
};

} // namespace storage
} // namespace QVTemplate
