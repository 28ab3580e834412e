#include "QVTemplate/manager/CAccountManager.h"

#include "QVTemplate/storage/getinfo/user/CGetInfoUserInfo.h"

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
    return storage::CGetInfoUserInfo::Snapshot(GetCurrentUser());
}

void CAccountManager::SetCurrentUser(const storage::CUserPtr& user)
{
    GetAccInfo()->SetUser(user);
}

std::string CAccountManager::GetToken()
{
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
