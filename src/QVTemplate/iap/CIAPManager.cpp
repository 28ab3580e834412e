/*
 * Holds the product data and puts store tasks into the queue of a group's task manager. The group
 * is the one given at construction or else the running core's, looked up anew on each call.
 * Product and upsell data are guarded by m_mutex, while the late-sale desk has a mutex of its own,
 * because it can outlive the manager for as long as a late answer holds it locked.
 */
#include "QVTemplate/iap/CIAPManager.h"

#include "QVTemplate/storage/model/shop/CIAPProductInfo.h"
#include "QVFramework/shop/CQVShopFactory.h"
#include "QVFramework/shop/IQVShop.h"
#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/iap/CIAPPurchaseTask.h"
#include "QVTemplate/iap/CUpdateIAPProductListTask.h"
#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/storage/store/CCoreManagerGroup.h"
#include "QVTemplate/storage/model/shop/CIAPProduct.h"
#include "QVTemplate/task/CTaskManager.h"
#include "app/Config.h"

namespace QVTemplate { namespace iap {

CIAPManager::CIAPManager() : m_spLateSales(std::make_shared<CLateSaleDesk>(this)) {}

CIAPManager::CIAPManager(const Poco::SharedPtr<storage::CCoreManagerGroup>& group)
    : m_spGroup(group), m_spLateSales(std::make_shared<CLateSaleDesk>(this))
{
}

Poco::SharedPtr<storage::CCoreManagerGroup> CIAPManager::Group()
{
    if (m_spGroup)
        return m_spGroup;
    Poco::AutoPtr<manager::CCore> core = manager::CCore::GetExisting();
    return core.isNull() ? Poco::SharedPtr<storage::CCoreManagerGroup>() : core->GetCoreManagerGroup();
}

bool CIAPManager::HasProduct()
{
    Poco::SharedPtr<storage::CIAPProductInfo> info = GetIAPProductInfo();
    // A missing info, a missing list and an empty list all count as having no product; the check
    // for emptiness also has to come before front().
    if (info.isNull() || info->GetProductList().isNull() || info->GetProductList()->empty())
        return false;
    const Poco::SharedPtr<storage::CIAPProduct>& first = info->GetProductList()->front();
    if (first.isNull() || !first->GetHasStoreProduct())
        return false;
    QV_LOG_DEBUG("Has Product Lists!");
    QVFramework::CQVShopFactory::GetInstance(static_cast<QVFramework::CQVShopFactory::EQVShop>(Config::s_eQVShop))
        ->ResumePurchasedItem(nullptr);
    return true;
}

// Needs a group to work with: a manager built without one can be called only while a core exists.
void CIAPManager::UpdateProductList(long long taskId, task::IIAPTaskHandler* handler)
{
    Poco::SharedPtr<storage::CCoreManagerGroup> group = Group();
    Poco::AutoPtr<CUpdateIAPProductListTask> list(new CUpdateIAPProductListTask(taskId, group, handler));
    // The true makes the second pointer take a reference of its own. Without it both pointers
    // would release the single reference the task was created with.
    group->GetTaskManager()->AddTask(task::CAbstractTaskPtr(list.get(), true));
}

void CIAPManager::BuyProduct(long long taskId, task::IIAPTaskHandler* handler, const std::string& productId)
{
    Poco::SharedPtr<storage::CCoreManagerGroup> group = Group();
    Poco::AutoPtr<CIAPPurchaseTask> purchase(new CIAPPurchaseTask(taskId, group, handler, productId));
    group->GetTaskManager()->AddTask(task::CAbstractTaskPtr(purchase.get(), true));
}

CIAPManager::~CIAPManager()
{
    // Clears the desk's back pointer before the members are destroyed. If a late answer is just
    // reading the group, Close waits for the desk's mutex until that read is over.
    m_spLateSales->Close();
}

Poco::SharedPtr<storage::CCoreManagerGroup> CIAPManager::CLateSaleDesk::Group()
{
    {
        // While this lock is held the destructor cannot get past Close, so the owner's group can
        // be copied before its members go.
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_pOwner)
            return Poco::SharedPtr<storage::CCoreManagerGroup>();
        if (m_pOwner->m_spGroup)
            return m_pOwner->m_spGroup;
    }
    // The core is looked up outside the lock: a core whose construction fails destroys its
    // manager while it holds the core's creation lock.
    Poco::AutoPtr<manager::CCore> core = manager::CCore::GetExisting();
    return core.isNull() ? Poco::SharedPtr<storage::CCoreManagerGroup>() : core->GetCoreManagerGroup();
}

void CIAPManager::CLateSaleDesk::Close()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pOwner = nullptr;
}

void CIAPManager::SetIAPProductInfo(const Poco::SharedPtr<storage::CIAPProductInfo>& info)
{
    Poco::Mutex::ScopedLock lock(m_mutex);
    m_spIAPProductInfo = info;
}

Poco::SharedPtr<storage::CIAPProductInfo> CIAPManager::GetIAPProductInfo() const
{
    Poco::Mutex::ScopedLock lock(m_mutex);
    // The pointer is copied under the lock, so the caller's product info stays alive even if
    // SetIAPProductInfo replaces it a moment later.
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
    // Looking up an unknown type adds a null entry to the map, which still counts as having no
    // list. After a first request for type 7 the caller gets a new empty list, and changes to it
    // do not reach the map. A stored list, by contrast, is shared with the caller, and the mutex
    // no longer covers it after the return.
    CProductIdListPtr& slot = m_mapUpsellList[type];
    if (slot.isNull())
        return new std::vector<std::string>();
    return slot;
}

void CIAPManager::UpdateIAPUpsellList(int type, const CProductIdListPtr& list)
{
    Poco::Mutex::ScopedLock lock(m_mutex);
    // Swaps the pointer and leaves the old list untouched, so a reader that fetched it earlier
    // goes on with the old contents.
    m_mapUpsellList[type] = list;
}

}} // namespace QVTemplate::iap
