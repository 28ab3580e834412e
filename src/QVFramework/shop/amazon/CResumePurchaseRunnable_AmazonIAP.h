#pragma once
#include "QVFramework/shop/amazon/CQVShopBaseRunnable_AmazonIAP.h"
#include "QVFramework/shop/TShopOperation.h"

namespace QVFramework
{

// Verifies again every receipt still open in the receipt table.
class CResumePurchaseRunnable_AmazonIAP
    : public TShopResumeOperation<CResumePurchaseRunnable_AmazonIAP, CQVShopBaseRunnable_AmazonIAP>
{
public:
    static Ptr Create(IQVShopPurchaseHandler* handler);

private:
    explicit CResumePurchaseRunnable_AmazonIAP(IQVShopPurchaseHandler* handler);
    void Work() override;
};

} // namespace QVFramework
