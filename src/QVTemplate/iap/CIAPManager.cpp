#include "QVTemplate/iap/CIAPManager.h"

#include "QVTemplate/storage/CIAPProductInfo.h"

namespace QVTemplate { namespace iap {

CIAPManager::CIAPManager() {}

CIAPManager::~CIAPManager() {}

void CIAPManager::SetIAPProductInfo(const Poco::SharedPtr<storage::CIAPProductInfo>& info)
{
    Poco::Mutex::ScopedLock lock(m_mutex);
    m_spIAPProductInfo = info;
}

Poco::SharedPtr<storage::CIAPProductInfo> CIAPManager::GetIAPProductInfo() const
{
    Poco::Mutex::ScopedLock lock(m_mutex);
    return m_spIAPProductInfo;
}

Poco::SharedPtr<storage::CIAPProductInfo> CIAPManager::GetIAPProductInfo()
{
    Poco::Mutex::ScopedLock lock(m_mutex);
    return m_spIAPProductInfo;
}

CIAPManager::CProductIdListPtr CIAPManager::GetIAPUpsellListByType(int type)
{
    Poco::Mutex::ScopedLock lock(m_mutex);
    CProductIdListPtr& slot = m_mapUpsellList[type];
    if (slot.isNull())
        return new std::vector<std::string>();
    return slot;
}

void CIAPManager::UpdateIAPUpsellList(int type, const CProductIdListPtr& list)
{
    Poco::Mutex::ScopedLock lock(m_mutex);
    m_mapUpsellList[type] = list;
}

}} // namespace QVTemplate::iap
