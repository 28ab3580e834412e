#pragma once
#include <Poco/Mutex.h>
#include <Poco/SharedPtr.h>

#include <map>
#include <string>
#include <vector>

namespace QVTemplate { namespace storage { class CIAPProductInfo; } }

namespace QVTemplate { namespace iap {

// The store's product list of the last refresh and the upsell lists by type. Read from the
// render thread, the task workers and the shop's thread, so both sit behind one mutex.
class CIAPManager
{
public:
    typedef Poco::SharedPtr<std::vector<std::string>> CProductIdListPtr;

    CIAPManager();
    virtual ~CIAPManager();

    virtual void SetIAPProductInfo(const Poco::SharedPtr<storage::CIAPProductInfo>& info);
    virtual Poco::SharedPtr<storage::CIAPProductInfo> GetIAPProductInfo() const;
    virtual Poco::SharedPtr<storage::CIAPProductInfo> GetIAPProductInfo();

    // The stored list of the type, or a new empty one that is not stored.
    CProductIdListPtr GetIAPUpsellListByType(int type);
    void UpdateIAPUpsellList(int type, const CProductIdListPtr& list);

    CIAPManager(const CIAPManager&) = delete;
    CIAPManager& operator=(const CIAPManager&) = delete;

private:
    mutable Poco::Mutex m_mutex;
    Poco::SharedPtr<storage::CIAPProductInfo> m_spIAPProductInfo;
    std::map<int, CProductIdListPtr> m_mapUpsellList;
};

}} // namespace QVTemplate::iap
