#pragma once
#include "QVFramework/shop/amazon/CQVShopBaseRunnable_AmazonIAP.h"
#include "QVFramework/shop/CQVShopRunnableSlot.h"
#include "QVFramework/shop/IQVShopPurchaseHandler.h"

#include <string>

namespace QVFramework {

// One Amazon purchase: payment in the store, a local receipt, verification, closing the receipt.
class CPurchaseRunnable_AmazonIAP : public CQVShopBaseRunnable_AmazonIAP
{
public:
    typedef Poco::SharedPtr<CPurchaseRunnable_AmazonIAP> Ptr;

    static Ptr Create(const std::string& productId, IQVShopPurchaseHandler* handler);
    static Ptr GetInstance();
    static bool IsRunning();
    static void UnregisterDelegate(IQVShopPurchaseHandler* handler);
    static bool WaitUntilIdle(long milliseconds);

    static void SetTestingErrorCase(bool on);
    static void SetTestingPostErrorCase(bool on);
    static bool GetTestingPostErrorCase();

    void run() override;
    virtual void SelfStart();
    // From Java: false when no waiting purchase took the answer.
    bool OnPurchaseFinished(int resultCode, const std::string& requestId, const std::string& purchaseToken,
                            const std::string& userId);

private:
    CPurchaseRunnable_AmazonIAP(const std::string& productId, IQVShopPurchaseHandler* handler);
    void Work();

    int m_iResultCode = 0;
    std::string m_strPurchaseToken;
    std::string m_strUserId;
    std::string m_strRequestId;
    std::string m_strProductId;
    std::string m_strPrice;
    std::string m_strPayload = "defaultPayload";
    IQVShopPurchaseHandler* m_pHandler;

    static CQVShopRunnableSlot s_pThis;
    static IQVShopPurchaseHandler* s_pQVShopPurchaseHandler;
    static bool s_bIsTestingErrorCase;
    static bool s_bIsTestingPostErrorCase;
};

} // namespace QVFramework
