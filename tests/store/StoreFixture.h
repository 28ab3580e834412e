#pragma once
// Store screens over a running scene: products put into the core's product list, and a purchase
// handler and view-event listener that record what the tabs ask of them.
#include "support/ScreenTest.h"

#include "QVTemplate/controller/IIAPControlHandler.h"
#include "QVTemplate/controller/IStandardViewEvent.h"
#include "QVTemplate/storage/model/shop/CIAPProduct.h"
#include "QVTemplate/storage/model/shop/CPromoInfo.h"

#include <Poco/SharedPtr.h>

#include <string>
#include <vector>

namespace storetest {

// Stands where the store popup's controller stands: it answers HasProduct as told and records
// the refreshes, the purchases and the buttons.
class CShopRecorder : public QVTemplate::controller::IIAPControlHandler, public QVTemplate::controller::IStandardViewEvent
{
public:
    bool HasProduct() override { return hasProduct; }
    void UpdateProductList(bool wantResult) override { refreshes.push_back(wantResult); }
    void BuyProduct(std::string productId) override { purchases.push_back(productId); }
    void OnButtonPressed(engine::Object* sender, unsigned int tag) override;

    bool hasProduct = true;
    std::vector<bool> refreshes;
    std::vector<std::string> purchases;
    std::vector<int> buttonTags; // the senders' tags
};

Poco::SharedPtr<QVTemplate::storage::CIAPProduct> Product(const std::string& id, int type, long long refId,
                                                         const std::string& name = "Pack", int vip = 1,
                                                         const std::string& tag = "");
typedef Poco::SharedPtr<std::vector<Poco::SharedPtr<QVTemplate::storage::CPromoInfo>>> CPromotions;
Poco::SharedPtr<QVTemplate::storage::CPromoInfo> Promotion(const std::string& title, int endTs);

class StoreTest : public screentest::ScreenTest
{
protected:
    static constexpr long long kNow = 1800000000;

    void SetUp() override;
    void TearDown() override;
    // The core's product list becomes these products.
    static void SetProducts(const std::vector<Poco::SharedPtr<QVTemplate::storage::CIAPProduct>>& products);
    static void SetClientTsDelay(int seconds);

    CShopRecorder shop;
};

} // namespace storetest
