/*
 * Builds the packs, promotions and global state that the store tests run on. The two builders fill
 * fresh model objects with fixed or derived texts, so a test can predict each string from the few
 * arguments it passes. The fixture pins the clock and the client delay before a test, then puts an
 * empty product list and a zero delay back after it.
 */
#include "StoreFixture.h"

#include "QVTemplate/iap/CIAPManager.h"
#include "QVTemplate/manager/CAppsManager.h"
#include "QVTemplate/manager/CCoreExt.h"
#include "QVTemplate/storage/model/shop/CIAPProductInfo.h"
#include "engine/nodes/Node.h"

using namespace QVTemplate;

namespace storetest {

void CShopRecorder::OnButtonPressed(engine::Object* sender, unsigned int)
{
    auto* node = dynamic_cast<engine::Node*>(sender);
    // A sender that is not a node is recorded as -1, so the press still counts in the vector's
    // size.
    buttonTags.push_back(node ? node->getTag() : -1);
}

Poco::SharedPtr<storage::CIAPProduct> Product(const std::string& id, int type, long long refId, const std::string& name,
                                              int vip, const std::string& tag)
{
    Poco::SharedPtr<storage::CIAPProduct> p = new storage::CIAPProduct();
    p->SetIdentifier(id);
    p->SetType(type);
    p->SetRefId(refId);
    p->SetName(name);
    p->SetDesc(name + " description");
    p->SetDisplayPrice("$1.99");
    p->SetVipPoint(vip);
    p->SetTag(tag);
    p->SetHasStoreProduct(true);
    return p;
}

Poco::SharedPtr<storage::CPromoInfo> Promotion(const std::string& title, int endTs)
{
    Poco::SharedPtr<storage::CPromoInfo> p = new storage::CPromoInfo();
    p->SetTitle(title);
    p->SetSubtitle(title + " subtitle");
    p->SetContent(title + " content");
    p->SetEndTs(endTs);
    return p;
}

void StoreTest::SetUp()
{
    ScreenTest::SetUp();
    SetWallClock(kNow);
    SetClientTsDelay(0);
}

void StoreTest::TearDown()
{
    // Reset before the base teardown, because both calls still go through s_core.
    SetProducts({});
    SetClientTsDelay(0);
    ScreenTest::TearDown();
}

void StoreTest::SetProducts(const std::vector<Poco::SharedPtr<storage::CIAPProduct>>& products)
{
    storage::CIAPProductListPtr list = new storage::CIAPProductList(products);
    s_core->GetIAPManager()->SetIAPProductInfo(new storage::CIAPProductInfo(list));
}

void StoreTest::SetClientTsDelay(int seconds)
{
    s_core->GetAppsManager()->SetClientTsDelay(seconds);
}

} // namespace storetest
