#pragma once
#include "QVFramework/shop/QVShopRetCode.h"

namespace QVFramework {

// Told how a purchase or a resume goes, on the operation's own thread.
class IQVShopPurchaseHandler
{
public:
    virtual void OnTransactionBuying() = 0;
    virtual void OnTransactionSuccess() = 0;
    virtual void OnTransactionFail(const char* reason, QVShop::EQVShopRetCode code) = 0;

protected:
    ~IQVShopPurchaseHandler() = default;
};

} // namespace QVFramework
