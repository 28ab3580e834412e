#pragma once
#include <map>
#include <Poco/SharedPtr.h>
#include "QVTemplate/storage/model/shop/CItem.h"
#include "QVTemplate/storage/model/shop/CItemCate.h"

namespace QVTemplate { namespace storage {

typedef std::map<int, Poco::SharedPtr<CItem>> CItemMap;

// A category with its items. The item map belongs to the info; a copy gets its own map
// (holding the same item records), so no two infos ever share or free one map.
class CShopItemInfo
{
public:
    virtual ~CShopItemInfo() = default;
    QV_RECORD_FIELD(Poco::SharedPtr<CItemCate>, ItemCate, new CItemCate)

    CItemMap* GetItemMap() const { return &m_itemMap; }

protected:
    mutable CItemMap m_itemMap;
};

}} // namespace QVTemplate::storage
