/*
 * Holds both sides of a login in one object: the credentials set by a constructor and the results
 * stored by ProcessResponse. There are no setters, so another set of credentials needs a new
 * object. The pid belongs to both sides, as an input for a passcode login and as a result for each
 * kind.
 */
#pragma once
#include "QVTemplate/server/CQVServerDataAction.h"

#include <json/json.h>
#include <string>

namespace QVTemplate {
namespace storage {

// user/login: signs a user in (passcode or Facebook) or registers a guest with the device id alone.
class CActionUserLogin : public QVTemplate::server::CQVServerDataAction
{
public:
    explicit CActionUserLogin(const std::string& openUdid);
    // The second argument's type picks the form: an integer selects the passcode login, a string
    // the Facebook login.
    CActionUserLogin(const std::string& openUdid, long long pid, const std::string& passcode);
    CActionUserLogin(const std::string& openUdid, const std::string& facebookId, const std::string& facebookToken);
    ~CActionUserLogin() override;

    void PopulateRequest(Json::Value& request) override;
    bool ProcessResponse(Json::Value& response) override;

    virtual std::string GetOpenUDID() const { return m_strOpenUDID; }
    virtual std::string GetOpenUDID() { return m_strOpenUDID; }
    virtual long long GetPid() const { return m_llPid; }
    virtual long long GetPid() { return m_llPid; }
    virtual std::string GetPasscode() const { return m_strPasscode; }
    virtual std::string GetPasscode() { return m_strPasscode; }
    virtual std::string GetFacebookId() const { return m_strFacebookId; }
    virtual std::string GetFacebookId() { return m_strFacebookId; }
    virtual std::string GetFacebookToken() const { return m_strFacebookToken; }
    virtual std::string GetFacebookToken() { return m_strFacebookToken; }
    virtual std::string GetToken() const { return m_strToken; }
    virtual std::string GetToken() { return m_strToken; }
    virtual bool GetNew() const { return m_bNew; }
    virtual bool GetNew() { return m_bNew; }

private:
    std::string m_strOpenUDID;
    // Zero means that no pid was given, which keeps pid and passcode out of the request.
    long long m_llPid;
    std::string m_strPasscode;
    std::string m_strFacebookId;
    std::string m_strFacebookToken;
    // Empty until ProcessResponse stores the reply's token.
    std::string m_strToken;
    bool m_bNew;
};

} // namespace storage
} // namespace QVTemplate
