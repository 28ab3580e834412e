#pragma once
#include <string>

#include <Poco/AutoPtr.h>
#include <Poco/Mutex.h>
#include <Poco/SharedPtr.h>

#include "QVTemplate/storage/model/CBaseInfo.h"
#include "QVTemplate/storage/model/user/CUser.h"

namespace QVTemplate
{
namespace storage
{

// The signed-in account: the shared user record, the login token and the passcode of the last
// replies. Workers set the texts while the render thread reads them, so each access is locked.
class CAccountInfo : public CBaseInfo
{
public:
    CAccountInfo();
    ~CAccountInfo() override;

    virtual void SetUser(const CUserPtr& user);
    virtual CUserPtr GetUser() const;
    virtual CUserPtr GetUser();
    virtual void SetToken(const std::string& token);
    virtual std::string GetToken() const;
    virtual std::string GetToken();
    virtual void SetPasscode(const std::string& passcode);
    virtual std::string GetPasscode() const;
    virtual std::string GetPasscode();

private:
    mutable Poco::FastMutex m_mutex;
    CUserPtr m_spUser;
    std::string m_strToken;
    std::string m_strPasscode;
};

typedef Poco::AutoPtr<CAccountInfo> CAccountInfoPtr;

} // namespace storage
} // namespace QVTemplate
