#pragma once
#include "QVFramework/shop/googleplay/CQVShopBaseRunnable_GooglePlay.h"
#include "QVFramework/shop/TShopOperation.h"

namespace QVFramework
{

// Settles every purchase the store lists as paid but not consumed.
class CResumePurchaseRunnable_GooglePlay
    : public TShopResumeOperation<CResumePurchaseRunnable_GooglePlay, CQVShopBaseRunnable_GooglePlay>
{
public:
    static Ptr Create(IQVShopPurchaseHandler* handler);

private:
    explicit CResumePurchaseRunnable_GooglePlay(IQVShopPurchaseHandler* handler);
    void Work() override;
};

} // namespace QVFramework
