/*
 * Keeps the signed-in player's data in counted pointers guarded by m_mutex, and lets worker
 * threads replace them without disturbing the render thread. A Publish method puts its value in a
 * pending slot and asks the dispatcher for one tick; in that tick TakePending empties the slots
 * and installs what it finds. The setters install a value directly, and those whose data can also
 * be published clear the matching slot first. The mutex covers pointer swaps and not the contents,
 * so a published record or list must not be changed afterwards.
 */
#include "QVTemplate/manager/CAccountManager.h"

#include "QVTemplate/task/dispatch/GLDispatcher.h"

namespace QVTemplate
{
namespace manager
{

typedef Poco::FastMutex::ScopedLock Lock;

CAccountManager::CAccountManager()
    : m_spAccInfo(new storage::CAccountInfo), m_llFrozenChipAmt(0),
      m_spUserTrophyCacheList(new std::vector<int>), m_spUserGiftList(new storage::CUserGiftList),
      m_spGeneralStat(new storage::CGeneralStat), m_spJsonValue(new Json::Value)
{
}

CAccountManager::~CAccountManager() {}

storage::CUserPtr CAccountManager::GetCurrentUser()
{
    return GetAccInfo()->GetUser();
}

storage::CUserPtr CAccountManager::GetCurrentUserCopy()
{
    // The copy is made with no lock held, which works because a published record is not written
    // again. A null record is passed on as null instead of being dereferenced.
    storage::CUserPtr latest = GetLatestUser();
    return latest.isNull() ? latest : storage::CUserPtr(new storage::CUser(*latest));
}

void CAccountManager::SetCurrentUser(const storage::CUserPtr& user)
{
    {
        // A reply handed over earlier is older than this.
        Lock lock(m_mutex);
        m_spPendingUser = nullptr;
    }
    // GetAccInfo locks m_mutex again and a FastMutex is not recursive, so this call has to stay
    // outside the block above; inside it the thread would block itself.
    GetAccInfo()->SetUser(user);
}

void CAccountManager::UpdateCurrentUser(const std::function<void(storage::CUser&)>& change)
{
    storage::CUserPtr current = GetCurrentUser();
    if (current.isNull())
        return;
    // The change goes into a copy, so a screen still holding the old record keeps reading
    // unchanged values until it asks for the new one.
    storage::CUserPtr next(new storage::CUser(*current));
    change(*next);
    SetCurrentUser(next);
}

storage::CUserPtr CAccountManager::GetLatestUser()
{
    storage::CAccountInfoPtr info;
    {
        Lock lock(m_mutex);
        // A waiting record is newer than the installed one. A worker that builds on it keeps the
        // changes of the previous reply even when the tick has not run yet.
        if (!m_spPendingUser.isNull())
            return m_spPendingUser;
        info = m_spAccInfo;
    }
    return info.isNull() ? storage::CUserPtr() : info->GetUser();
}

void CAccountManager::PublishUser(const storage::CUserPtr& user)
{
    // Null in a pending slot means that nothing waits, so a null record cannot be handed over and
    // is ignored.
    if (user.isNull())
        return;
    Lock lock(m_mutex);
    // One slot holds the newest value: if records A and B are published before the tick, B
    // replaces A and the tick installs just B.
    m_spPendingUser = user;
    SchedulePendingLocked();
}

void CAccountManager::PublishUserGiftList(const storage::CUserGiftListPtr& gifts)
{
    if (gifts.isNull())
        return;
    Lock lock(m_mutex);
    m_spPendingGifts = gifts;
    SchedulePendingLocked();
}

void CAccountManager::PublishUserTrophyList(const CTrophyIdListPtr& trophies)
{
    if (trophies.isNull())
        return;
    Lock lock(m_mutex);
    m_spPendingTrophies = trophies;
    SchedulePendingLocked();
}

void CAccountManager::PublishUserStats(const Poco::SharedPtr<storage::CGeneralStat>& stat,
                                       const Poco::SharedPtr<Json::Value>& raw)
{
    if (stat.isNull() && raw.isNull())
        return;
    Lock lock(m_mutex);
    // The two halves are taken separately, so a call with one null leaves a waiting value of that
    // half in place.
    if (!stat.isNull())
        m_spPendingStat = stat;
    if (!raw.isNull())
        m_spPendingRaw = raw;
    SchedulePendingLocked();
}

void CAccountManager::SchedulePendingLocked()
{
    // One tick empties all five slots. A user and a gift list published before it therefore cost
    // one dispatcher call, not two.
    if (m_bTakeScheduled)
        return;
    m_bTakeScheduled = true;
    // The manager stays until the tick has run.
    Poco::AutoPtr<CAccountManager> self(this, true);
    // The caller holds m_mutex and TakePending locks it, so the dispatcher must run this function
    // later, not inside Publish. The lambda is mutable because a const AutoPtr yields a const
    // pointer, on which TakePending cannot be called.
    task::GLDispatcher::sharedGLDispatcher()->Publish([self]() mutable { self->TakePending(); });
}

void CAccountManager::TakePending()
{
    storage::CUserPtr user;
    storage::CUserGiftListPtr gifts;
    CTrophyIdListPtr trophies;
    Poco::SharedPtr<storage::CGeneralStat> stat;
    Poco::SharedPtr<Json::Value> raw;
    storage::CAccountInfoPtr info;
    {
        Lock lock(m_mutex);
        // Cleared under the same lock that empties the slots: a value published after this block
        // finds the flag false and schedules its own tick, so it is not left waiting.
        m_bTakeScheduled = false;
        // Swapping with empty locals takes the value and leaves the slot null in one step.
        user.swap(m_spPendingUser);
        gifts.swap(m_spPendingGifts);
        trophies.swap(m_spPendingTrophies);
        stat.swap(m_spPendingStat);
        raw.swap(m_spPendingRaw);
        if (!gifts.isNull())
            m_spUserGiftList = gifts;
        if (!trophies.isNull())
            m_spUserTrophyCacheList = trophies;
        if (!stat.isNull())
            m_spGeneralStat = stat;
        if (!raw.isNull())
            m_spJsonValue = raw;
        info = m_spAccInfo;
    }
    if (!user.isNull() && !info.isNull())
        info->SetUser(user);
}

std::string CAccountManager::GetToken()
{
    // The pointer is copied under the lock and the store is read after it, so a slow read does not
    // hold up other users of m_mutex.
    Poco::SharedPtr<QVFramework::IQVUserDefault> store;
    {
        Lock lock(m_mutex);
        store = m_spUserDefault;
    }
    std::string token;
    if (store)
        store->GetString(QVFramework::eUSERDEFAULT_TOKEN, token);
    return token;
}

void CAccountManager::SetAccInfo(const storage::CAccountInfoPtr& info)
{
    // A waiting user record is kept here: TakePending reads m_spAccInfo at the tick, so that
    // record goes into the account set by then.
    Lock lock(m_mutex);
    m_spAccInfo = info;
}

storage::CAccountInfoPtr CAccountManager::GetAccInfo() const
{
    Lock lock(m_mutex);
    return m_spAccInfo;
}

storage::CAccountInfoPtr CAccountManager::GetAccInfo()
{
    Lock lock(m_mutex);
    return m_spAccInfo;
}

void CAccountManager::SetFrozenChipAmt(const long long& amount)
{
    Lock lock(m_mutex);
    m_llFrozenChipAmt = amount;
}

long long CAccountManager::GetFrozenChipAmt() const
{
    Lock lock(m_mutex);
    return m_llFrozenChipAmt;
}

long long CAccountManager::GetFrozenChipAmt()
{
    Lock lock(m_mutex);
    return m_llFrozenChipAmt;
}

void CAccountManager::SetUserTrophyCacheList(const CTrophyIdListPtr& list)
{
    Lock lock(m_mutex);
    // Without this, the next tick would overwrite the list set here with an older one from a
    // reply. The gift, stat and JSON setters do the same for their own slots.
    m_spPendingTrophies = nullptr;
    m_spUserTrophyCacheList = list;
}

CAccountManager::CTrophyIdListPtr CAccountManager::GetUserTrophyCacheList() const
{
    Lock lock(m_mutex);
    return m_spUserTrophyCacheList;
}

CAccountManager::CTrophyIdListPtr CAccountManager::GetUserTrophyCacheList()
{
    Lock lock(m_mutex);
    return m_spUserTrophyCacheList;
}

void CAccountManager::SetUserGiftList(const storage::CUserGiftListPtr& list)
{
    Lock lock(m_mutex);
    m_spPendingGifts = nullptr;
    m_spUserGiftList = list;
}

storage::CUserGiftListPtr CAccountManager::GetUserGiftList() const
{
    Lock lock(m_mutex);
    return m_spUserGiftList;
}

storage::CUserGiftListPtr CAccountManager::GetUserGiftList()
{
    Lock lock(m_mutex);
    return m_spUserGiftList;
}

void CAccountManager::SetGeneralStat(const Poco::SharedPtr<storage::CGeneralStat>& stat)
{
    Lock lock(m_mutex);
    m_spPendingStat = nullptr;
    m_spGeneralStat = stat;
}

Poco::SharedPtr<storage::CGeneralStat> CAccountManager::GetGeneralStat() const
{
    Lock lock(m_mutex);
    return m_spGeneralStat;
}

Poco::SharedPtr<storage::CGeneralStat> CAccountManager::GetGeneralStat()
{
    Lock lock(m_mutex);
    return m_spGeneralStat;
}

void CAccountManager::SetJsonValue(const Poco::SharedPtr<Json::Value>& value)
{
    Lock lock(m_mutex);
    m_spPendingRaw = nullptr;
    m_spJsonValue = value;
}

Poco::SharedPtr<Json::Value> CAccountManager::GetJsonValue() const
{
    Lock lock(m_mutex);
    return m_spJsonValue;
}

Poco::SharedPtr<Json::Value> CAccountManager::GetJsonValue()
{
    Lock lock(m_mutex);
    return m_spJsonValue;
}

void CAccountManager::SetUserDefault(const Poco::SharedPtr<QVFramework::IQVUserDefault>& store)
{
    Lock lock(m_mutex);
    m_spUserDefault = store;
}

} // namespace manager
} // namespace QVTemplate
