#pragma once
#include <string>
#include <vector>
#include <Poco/SharedPtr.h>
#include "QVTemplate/storage/model/shop/CShopItem.h"

namespace QVTemplate { namespace storage {

typedef std::vector<Poco::SharedPtr<CShopItem>> CShopItemList;
typedef Poco::SharedPtr<CShopItemList> CShopItemListPtr;

// One gift-shop category; entries are appended to its own list through GetShopItemList.
class CItemCate
{
public:
    virtual ~CItemCate() = default;
    QV_RECORD_FIELD(int, CateId, 0)
    QV_RECORD_FIELD(std::string, CateName)
    QV_RECORD_GETTERS(CShopItemListPtr, ShopItemList, m_pShopItemList)

protected:
    CShopItemListPtr m_pShopItemList{new CShopItemList};
};

}} // namespace QVTemplate::storage
