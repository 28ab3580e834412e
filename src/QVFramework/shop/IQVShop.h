#pragma once
#include "QVFramework/shop/CQVProduct.h"
#include "QVFramework/shop/IQVShopHandler.h"
#include "QVFramework/shop/IQVShopPurchaseHandler.h"

#include <string>

namespace QVFramework {

// The store-independent shop: the product list, purchases from payment to settlement, and the
// resume of paid purchases that were not settled. Every operation returns at once and reports to
// its handler on a thread of its own.
class IQVShop
{
public:
    virtual ~IQVShop() {}
    virtual void RefreshLocalProductListFromServer(IQVShopHandler* handler) = 0;
    virtual CQVProductListPtr GetLocalProductList() = 0;
    virtual void PurchaseItem(const std::string& productId, IQVShopPurchaseHandler* handler) = 0;
    virtual void ResumePurchasedItem(IQVShopPurchaseHandler* handler) = 0;
    virtual void RestorePurchasedItem(IQVShopPurchaseHandler* handler) = 0;
    virtual void UnregisterDelegate(IQVShopHandler* handler) = 0;
    virtual void UnregisterDelegate(IQVShopPurchaseHandler* handler) = 0;
    virtual void SetToken(const std::string& token) = 0;
    virtual void SetMode(int mode) = 0;
    virtual void SetOpenUdid(const std::string& openUdid) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    virtual void SetCurCode(const std::string& curCode) = 0;
    virtual void SetGetInfo(const std::string& getInfo) = 0;
    virtual void SetUserAgent(const std::string& userAgent) = 0;
    virtual int VerifyPurchase(const std::string& purchaseData, const std::string& signature) = 0;
    virtual int ConsumePurchase(const std::string& purchaseData) = 0;
};

} // namespace QVFramework
