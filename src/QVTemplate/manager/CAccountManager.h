#pragma once
#include <functional>
#include <string>
#include <vector>

#include <Poco/AutoPtr.h>
#include <Poco/Mutex.h>
#include <Poco/SharedPtr.h>
#include <json/json.h>

#include "QVFramework/userdefault/IQVUserDefault.h"
#include "QVTemplate/server/CAbstractServerCommunicatorHandler.h"
#include "QVTemplate/storage/getinfo/user/ISignedInRecords.h"
#include "QVTemplate/storage/model/user/CAccountInfo.h"
#include "QVTemplate/storage/model/user/CGeneralStat.h"
#include "QVTemplate/storage/model/user/CUserGift.h"

namespace QVTemplate
{
namespace manager
{

// The signed-in player's account for the whole run: the user record, the account record and four
// caches of the player's own profile. No server work.
//
// Threads: the render thread owns what a screen can see. A worker never writes a record or list
// that another thread can hold: a reply is parsed into a new record or list of the worker's own
// and handed over (ISignedInRecords), and the dispatcher's next tick, on the render thread, swaps
// it in whole, before the completion of that reply runs. What the getters hand out is a snapshot:
// a counted pointer to a record or list that nobody writes again, so a screen may keep it and
// read it at any time. To change one, publish a new one (SetCurrentUser, UpdateCurrentUser,
// the Set... of a cache).
class CAccountManager : public server::CAbstractServerCommunicatorHandler, public storage::ISignedInRecords
{
public:
    typedef Poco::SharedPtr<std::vector<int>> CTrophyIdListPtr;

    CAccountManager();
    ~CAccountManager() override;

    // The user record as the render thread last took it: never written again.
    virtual storage::CUserPtr GetCurrentUser();
    // A copy of the newest record (swapped in or still waiting to be): for a worker building a
    // request right after a reply, on any thread; the caller may change its copy.
    storage::CUserPtr GetCurrentUserCopy();
    virtual void SetCurrentUser(const storage::CUserPtr& user);
    // Render thread: publishes a copy of the current record with `change` applied; nothing
    // without a record.
    void UpdateCurrentUser(const std::function<void(storage::CUser&)>& change);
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

    // What replies hand over, any thread; swapped in at the dispatcher's next tick.
    storage::CUserPtr GetLatestUser() override;
    void PublishUser(const storage::CUserPtr& user) override;
    void PublishUserGiftList(const storage::CUserGiftListPtr& gifts) override;
    void PublishUserTrophyList(const CTrophyIdListPtr& trophies) override;
    void PublishUserStats(const Poco::SharedPtr<storage::CGeneralStat>& stat,
                          const Poco::SharedPtr<Json::Value>& raw) override;

    // The store the token is read from; the core sets it once the store exists.
    void SetUserDefault(const Poco::SharedPtr<QVFramework::IQVUserDefault>& store);

private:
    // Render thread: swaps in what waits.
    void TakePending();
    // Under m_mutex: has the dispatcher run TakePending once.
    void SchedulePendingLocked();

    // Guards the pointers; what they point to is never written once handed out.
    mutable Poco::FastMutex m_mutex;
    storage::CAccountInfoPtr m_spAccInfo;
    long long m_llFrozenChipAmt;
    CTrophyIdListPtr m_spUserTrophyCacheList;
    storage::CUserGiftListPtr m_spUserGiftList;
    Poco::SharedPtr<storage::CGeneralStat> m_spGeneralStat;
    Poco::SharedPtr<Json::Value> m_spJsonValue;
    Poco::SharedPtr<QVFramework::IQVUserDefault> m_spUserDefault;
    // Handed over by workers, not yet swapped in.
    storage::CUserPtr m_spPendingUser;
    storage::CUserGiftListPtr m_spPendingGifts;
    CTrophyIdListPtr m_spPendingTrophies;
    Poco::SharedPtr<storage::CGeneralStat> m_spPendingStat;
    Poco::SharedPtr<Json::Value> m_spPendingRaw;
    bool m_bTakeScheduled = false;
};

typedef Poco::AutoPtr<CAccountManager> CAccountManagerPtr;

} // namespace manager
} // namespace QVTemplate
