#pragma once
#include <string>
#include <vector>

#include <Poco/AutoPtr.h>
#include <Poco/Mutex.h>
#include <Poco/SharedPtr.h>
#include <json/json.h>

#include "QVFramework/userdefault/IQVUserDefault.h"
#include "QVTemplate/server/CAbstractServerCommunicatorHandler.h"
#include "QVTemplate/storage/model/user/CAccountInfo.h"
#include "QVTemplate/storage/model/user/CGeneralStat.h"
#include "QVTemplate/storage/model/user/CUserGift.h"

namespace QVTemplate
{
namespace manager
{

// The signed-in player's account for the whole run: the shared user record, the account record
// and four caches of the player's own profile that fetches fill in place. No server work.
class CAccountManager : public server::CAbstractServerCommunicatorHandler
{
public:
    typedef Poco::SharedPtr<std::vector<int>> CTrophyIdListPtr;

    CAccountManager();
    ~CAccountManager() override;

    // The shared record itself: getinfo replies write its fields (under
    // CGetInfoUserInfo::UserMutex()), so hand it only to what refreshes it.
    virtual storage::CUserPtr GetCurrentUser();
    // A copy taken under that mutex: what every reader of the user's fields uses, on any thread.
    storage::CUserPtr GetCurrentUserCopy();
    virtual void SetCurrentUser(const storage::CUserPtr& user);
    // The stored login token (user-default key 2), empty when unset.
    virtual std::string GetToken();
    virtual void SetAccInfo(const storage::CAccountInfoPtr& info);
    virtual storage::CAccountInfoPtr GetAccInfo() const;
    virtual storage::CAccountInfoPtr GetAccInfo();
    virtual void SetFrozenChipAmt(const long long& amount);
    virtual long long GetFrozenChipAmt() const;
    virtual long long GetFrozenChipAmt();
    virtual void SetUserTrophyCacheList(const CTrophyIdListPtr& list);
    virtual CTrophyIdListPtr GetUserTrophyCacheList() const;
    virtual CTrophyIdListPtr GetUserTrophyCacheList();
    virtual void SetUserGiftList(const storage::CUserGiftListPtr& list);
    virtual storage::CUserGiftListPtr GetUserGiftList() const;
    virtual storage::CUserGiftListPtr GetUserGiftList();
    virtual void SetGeneralStat(const Poco::SharedPtr<storage::CGeneralStat>& stat);
    virtual Poco::SharedPtr<storage::CGeneralStat> GetGeneralStat() const;
    virtual Poco::SharedPtr<storage::CGeneralStat> GetGeneralStat();
    virtual void SetJsonValue(const Poco::SharedPtr<Json::Value>& value);
    virtual Poco::SharedPtr<Json::Value> GetJsonValue() const;
    virtual Poco::SharedPtr<Json::Value> GetJsonValue();

    // The store the token is read from; the core sets it once the store exists.
    void SetUserDefault(const Poco::SharedPtr<QVFramework::IQVUserDefault>& store);

private:
    // Guards the pointers (workers replace them while the render thread reads); the contents
    // of the shared records carry their own rules.
    mutable Poco::FastMutex m_mutex;
    storage::CAccountInfoPtr m_spAccInfo;
    long long m_llFrozenChipAmt;
    CTrophyIdListPtr m_spUserTrophyCacheList;
    storage::CUserGiftListPtr m_spUserGiftList;
    Poco::SharedPtr<storage::CGeneralStat> m_spGeneralStat;
    Poco::SharedPtr<Json::Value> m_spJsonValue;
    Poco::SharedPtr<QVFramework::IQVUserDefault> m_spUserDefault;
};

typedef Poco::AutoPtr<CAccountManager> CAccountManagerPtr;

} // namespace manager
} // namespace QVTemplate
