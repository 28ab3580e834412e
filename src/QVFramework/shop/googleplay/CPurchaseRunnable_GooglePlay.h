#pragma once
#include "QVFramework/shop/googleplay/CQVShopBaseRunnable_GooglePlay.h"
#include "QVFramework/shop/CQVShopRunnableSlot.h"
#include "QVFramework/shop/IQVShopPurchaseHandler.h"

#include <string>

namespace QVFramework {

// One purchase: payload from the game server, payment in the store, then verify and consume.
class CPurchaseRunnable_GooglePlay : public CQVShopBaseRunnable_GooglePlay
{
public:
    typedef Poco::SharedPtr<CPurchaseRunnable_GooglePlay> Ptr;

    static Ptr Create(const std::string& productId, IQVShopPurchaseHandler* handler);
    static Ptr GetInstance();
    static bool IsRunning();
    static void UnregisterDelegate(IQVShopPurchaseHandler* handler);
    static bool WaitUntilIdle(long milliseconds);

    static void SetTestingErrorCase(bool on);
    static void SetTestingPostErrorCase(bool on);
    static bool GetIsTestingPostErrorCase();

    void run() override;
    virtual void SelfStart();
    // From Java: false when no waiting purchase took the answer.
    bool OnPurchaseFinished(int resultCode, const std::string& purchaseData, const std::string& signature);

private:
    CPurchaseRunnable_GooglePlay(const std::string& productId, IQVShopPurchaseHandler* handler);
    void Work();

    int m_iResultCode = 0;
    std::string m_strPurchaseData;
    std::string m_strSignature;
    std::string m_strProductId;
    std::string m_strPayload = "defaultPayload";
    IQVShopPurchaseHandler* m_pHandler;

    static CQVShopRunnableSlot s_pThis;
    static IQVShopPurchaseHandler* s_pQVShopPurchaseHandler;
    static bool s_bIsTestingErrorCase;
    static bool s_bIsTestingPostErrorCase;
};

} // namespace QVFramework
