#pragma once
#include <Poco/SharedPtr.h>
#include "QVTemplate/storage/model/shop/CItem.h"

namespace QVTemplate { namespace storage {

// Where the gift records find a static item by id: the static-data store once the core sets
// it up. Never returns an empty pointer: an unknown id (or no store yet) gives an empty item.
typedef Poco::SharedPtr<CItem> (*FpGetItemByItemId)(int itemId);
void SetGiftItemLookup(FpGetItemByItemId lookup);
Poco::SharedPtr<CItem> GetGiftItem(int itemId);

}} // namespace QVTemplate::storage
