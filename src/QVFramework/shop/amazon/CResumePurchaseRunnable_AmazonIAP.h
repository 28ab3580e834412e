#pragma once
#include "QVFramework/shop/amazon/CQVShopBaseRunnable_AmazonIAP.h"
#include "QVFramework/shop/CQVShopRunnableSlot.h"
#include "QVFramework/shop/IQVShopPurchaseHandler.h"

#include <string>
#include <vector>

namespace QVFramework {

// Verifies again every receipt still open in the receipt table.
class CResumePurchaseRunnable_AmazonIAP : public CQVShopBaseRunnable_AmazonIAP
{
public:
    typedef Poco::SharedPtr<CResumePurchaseRunnable_AmazonIAP> Ptr;

    static Ptr Create(IQVShopPurchaseHandler* handler);
    static Ptr GetInstance();
    static bool IsRunning();
    static void UnregisterDelegate(IQVShopPurchaseHandler* handler);
    static bool WaitUntilIdle(long milliseconds);

    void run() override;
    virtual void SelfStart();
    // From Java: false when no waiting resume took the answer.
    bool OnListPurchasedFinished(int resultCode, const std::vector<std::string>& purchaseData,
                                 const std::vector<std::string>& signatures);

private:
    explicit CResumePurchaseRunnable_AmazonIAP(IQVShopPurchaseHandler* handler);
    void Work();

    int m_iResultCode = 0;
    std::vector<std::string> m_vecPurchaseData;
    std::vector<std::string> m_vecSignature;
    IQVShopPurchaseHandler* m_pHandler;

    static CQVShopRunnableSlot s_pThis;
    static IQVShopPurchaseHandler* s_pQVShopPurchaseHandler;
};

} // namespace QVFramework
