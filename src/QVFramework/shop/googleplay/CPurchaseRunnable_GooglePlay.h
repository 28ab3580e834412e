#pragma once
#include "QVFramework/shop/googleplay/CQVShopBaseRunnable_GooglePlay.h"
#include "QVFramework/shop/TShopOperation.h"

#include <string>

namespace QVFramework
{

// One purchase: payload from the game server, payment in the store, then verify and consume.
class CPurchaseRunnable_GooglePlay
    : public TShopPurchaseOperation<CPurchaseRunnable_GooglePlay, CQVShopBaseRunnable_GooglePlay>,
      public TShopTestingCases<CPurchaseRunnable_GooglePlay>
{
public:
    static Ptr Create(const std::string& productId, IQVShopPurchaseHandler* handler);
    static bool GetIsTestingPostErrorCase() { return s_bIsTestingPostErrorCase; }

    // From Java: false when no waiting purchase took the answer.
    bool OnPurchaseFinished(int resultCode, const std::string& purchaseData, const std::string& signature);

private:
    CPurchaseRunnable_GooglePlay(const std::string& productId, IQVShopPurchaseHandler* handler);
    void Work() override;

    int m_iResultCode = 0;
    std::string m_strPurchaseData;
    std::string m_strSignature;
    std::string m_strProductId;
    std::string m_strPayload = "defaultPayload";
};

} // namespace QVFramework
