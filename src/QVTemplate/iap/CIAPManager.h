#pragma once
#include <Poco/Mutex.h>
#include <Poco/SharedPtr.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace QVTemplate { namespace storage { class CIAPProductInfo; class CCoreManagerGroup; } }
namespace QVTemplate { namespace task { class IIAPTaskHandler; } }

namespace QVTemplate { namespace iap {

// The store's product list of the last refresh and the upsell lists by type. Read from the
// render thread, the task workers and the shop's thread, so both sit behind one mutex.
class CIAPManager
{
public:
    typedef Poco::SharedPtr<std::vector<std::string>> CProductIdListPtr;

    CIAPManager();
    // The group the store tasks run with; the core's when not given.
    explicit CIAPManager(const Poco::SharedPtr<storage::CCoreManagerGroup>& group);
    virtual ~CIAPManager();

    virtual void SetIAPProductInfo(const Poco::SharedPtr<storage::CIAPProductInfo>& info);
    virtual Poco::SharedPtr<storage::CIAPProductInfo> GetIAPProductInfo() const;
    virtual Poco::SharedPtr<storage::CIAPProductInfo> GetIAPProductInfo();

    // True when the last refresh gave products whose first one the store knows; then finishes
    // purchases the store still holds from an earlier run.
    bool HasProduct();
    void UpdateProductList(long long taskId, task::IIAPTaskHandler* handler);
    void BuyProduct(long long taskId, task::IIAPTaskHandler* handler, const std::string& productId);

    // The stored list of the type, or a new empty one that is not stored.
    CProductIdListPtr GetIAPUpsellListByType(int type);
    void UpdateIAPUpsellList(int type, const CProductIdListPtr& list);

    // Where a sale the store settles after its purchase task stopped waiting is finished. A late
    // answer holds it weakly: once the manager is gone it reaches nothing.
    class CLateSaleDesk
    {
    public:
        explicit CLateSaleDesk(CIAPManager* owner) : m_pOwner(owner) {}
        // The group such a sale is finished with: the manager's, or the running core's; null
        // once the manager is gone.
        Poco::SharedPtr<storage::CCoreManagerGroup> Group();

    private:
        friend class CIAPManager;
        void Close();

        std::mutex m_mutex;
        CIAPManager* m_pOwner;
    };
    std::weak_ptr<CLateSaleDesk> GetLateSaleDesk() const { return m_spLateSales; }

    CIAPManager(const CIAPManager&) = delete;
    CIAPManager& operator=(const CIAPManager&) = delete;

private:
    Poco::SharedPtr<storage::CCoreManagerGroup> Group();

    Poco::SharedPtr<storage::CCoreManagerGroup> m_spGroup;
    mutable Poco::Mutex m_mutex;
    Poco::SharedPtr<storage::CIAPProductInfo> m_spIAPProductInfo;
    std::map<int, CProductIdListPtr> m_mapUpsellList;
    std::shared_ptr<CLateSaleDesk> m_spLateSales;
};

}} // namespace QVTemplate::iap
