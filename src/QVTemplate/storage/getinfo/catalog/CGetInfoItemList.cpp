/*
 * Maps one element of the item list reply to a CItem.
 */
#include "QVTemplate/storage/getinfo/catalog/CGetInfoItemList.h"

namespace QVTemplate { namespace storage {

void CGetInfoItemList::ReadRecord(const Json::Value& element, CItem& record)
{
    // Only the two prices use IntIfSet; keep that split from the plain Int members when adding
    // one.
    TRecordReader<CItem>(element, record)
        .Int("iid", &CItem::SetIid)
        .Int("type", &CItem::SetType)
        .String("name", &CItem::SetName)
        .IntIfSet("chip_price", &CItem::SetChipPrice)
        .IntIfSet("gold_price", &CItem::SetGoldPrice)
        .Int("dur", &CItem::SetDur)
        .Int("ani_mode", &CItem::SetAnimationMode);
}

}} // namespace QVTemplate::storage
