#pragma once
#include <Poco/SharedPtr.h>

#include "QVTemplate/storage/model/shop/CConsumedGift.h"

namespace QVTemplate { namespace controller {

// Told by the table's gift consumer, on the render thread, around each gift used at a table.
class IGiftConsumerHandler
{
public:
    virtual ~IGiftConsumerHandler() {}
    virtual void OnPreGiftUse() = 0;
    virtual void OnGiftUse(const Poco::SharedPtr<storage::CConsumedGift>& gift) = 0;
    virtual void OnPostGiftUse() = 0;
    virtual void OnGiftConsumed(const Poco::SharedPtr<storage::CConsumedGift>& gift) = 0;
};

}} // namespace QVTemplate::controller
