#pragma once
#include "QVFramework/shop/amazon/CQVShopBaseRunnable_AmazonIAP.h"
#include "QVFramework/shop/TShopOperation.h"

#include <string>

namespace QVFramework
{

// One Amazon purchase: payment in the store, a local receipt, verification, closing the receipt.
class CPurchaseRunnable_AmazonIAP
    : public TShopPurchaseOperation<CPurchaseRunnable_AmazonIAP, CQVShopBaseRunnable_AmazonIAP>,
      public TShopTestingCases<CPurchaseRunnable_AmazonIAP>
{
public:
    static Ptr Create(const std::string& productId, IQVShopPurchaseHandler* handler);
    static bool GetTestingPostErrorCase() { return s_bIsTestingPostErrorCase; }

    // From Java: false when no waiting purchase took the answer.
    bool OnPurchaseFinished(int resultCode, const std::string& requestId, const std::string& purchaseToken,
                            const std::string& userId);

private:
    CPurchaseRunnable_AmazonIAP(const std::string& productId, IQVShopPurchaseHandler* handler);
    void Work() override;

    int m_iResultCode = 0;
    std::string m_strPurchaseToken;
    std::string m_strUserId;
    std::string m_strRequestId;
    std::string m_strProductId;
    std::string m_strPrice;
    std::string m_strPayload = "defaultPayload";
};

} // namespace QVFramework
