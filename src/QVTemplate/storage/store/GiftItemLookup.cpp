#include "QVTemplate/storage/store/GiftItemLookup.h"
#include <atomic>

namespace QVTemplate { namespace storage {

namespace {
std::atomic<FpGetItemByItemId> s_lookup{nullptr};
}

void SetGiftItemLookup(FpGetItemByItemId lookup)
{
    s_lookup.store(lookup);
}

Poco::SharedPtr<CItem> GetGiftItem(int itemId)
{
    const FpGetItemByItemId lookup = s_lookup.load();
    Poco::SharedPtr<CItem> item = lookup ? lookup(itemId) : Poco::SharedPtr<CItem>();
    return item ? item : Poco::SharedPtr<CItem>(new CItem);
}

}} // namespace QVTemplate::storage
