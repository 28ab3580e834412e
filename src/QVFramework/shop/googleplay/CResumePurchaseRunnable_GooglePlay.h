#pragma once
#include "QVFramework/shop/googleplay/CQVShopBaseRunnable_GooglePlay.h"
#include "QVFramework/shop/CQVShopRunnableSlot.h"
#include "QVFramework/shop/IQVShopPurchaseHandler.h"

#include <string>
#include <vector>

namespace QVFramework {

// Settles every purchase the store lists as paid but not consumed.
class CResumePurchaseRunnable_GooglePlay : public CQVShopBaseRunnable_GooglePlay
{
public:
    typedef Poco::SharedPtr<CResumePurchaseRunnable_GooglePlay> Ptr;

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
    explicit CResumePurchaseRunnable_GooglePlay(IQVShopPurchaseHandler* handler);
    void Work();

    int m_iResultCode = 0;
    std::vector<std::string> m_vecPurchaseData;
    std::vector<std::string> m_vecSignature;
    IQVShopPurchaseHandler* m_pHandler;

    static CQVShopRunnableSlot s_pThis;
    static IQVShopPurchaseHandler* s_pQVShopPurchaseHandler;
};

} // namespace QVFramework
