/*
 * Reads one shop category and the items nested in it, so a single reply yields a two-level
 * catalogue.
 */
#include "QVTemplate/storage/getinfo/catalog/CGetInfoShopItemList.h"

namespace QVTemplate { namespace storage {

void CGetInfoShopItemList::ReadRecord(const Json::Value& element, CItemCate& record)
{
    TRecordReader<CItemCate>(element, record)
        .Int("cate_id", &CItemCate::SetCateId)
        .String("cate_name", &CItemCate::SetCateName);
    // A category without an array under "list" keeps the id and name read above and gains no
    // items.
    if (!element.isMember("list") || !element["list"].isArray())
        return;
    // Items are appended through the record's own list pointer, which must not be null.
    CShopItemListPtr entries = record.GetShopItemList();
    for (const Json::Value& entry : element["list"])
    {
        Poco::SharedPtr<CShopItem> item(new CShopItem);
        TRecordReader<CShopItem>(entry, *item).Int("iid", &CShopItem::SetIid).Int("ani", &CShopItem::SetAni);
        entries->push_back(item);
    }
}

}} // namespace QVTemplate::storage
