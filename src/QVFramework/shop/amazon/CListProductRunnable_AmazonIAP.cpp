/*
 * Supplies the Amazon side of the shared product-list refresh. Create puts a new refresh in the
 * process-wide slot; the refresh then reads the game server's products, installs them, asks the
 * store for prices and installs a priced copy, using the overrides below for each step. The
 * store's reply arrives on a Java thread through OnListProductFinished.
 */
#include "QVFramework/shop/amazon/CListProductRunnable_AmazonIAP.h"
#include "QVFramework/shop/CQVProductHelper.h"
#include "QVFramework/shop/amazon/CQVShopAmazonIAPCpp2Java.h"
#include "QVFramework/shop/CQVShopServerApiUtils.h"
#include "QVFramework/shop/amazon/CQVShop_AmazonIAP.h"
#include "QVFramework/shop/CQVShopPriceList.h"
#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVFramework/shop/QVShopRetCode.h"

namespace QVFramework
{

// The first argument is kept as the latest handler of this kind; the second is forwarded to the
// base class's constructor.
CListProductRunnable_AmazonIAP::CListProductRunnable_AmazonIAP(IQVShopHandler* handler)
    : TShopOperation(handler, handler)
{
}

CListProductRunnable_AmazonIAP::Ptr CListProductRunnable_AmazonIAP::Create(IQVShopHandler* handler)
{
    // Null when a refresh already holds the slot; the new object is then deleted with its last
    // pointer.
    return TakeSlot(new CListProductRunnable_AmazonIAP(handler));
}

Json::Value CListProductRunnable_AmazonIAP::ServerProducts()
{
    return CQVShopServerApiUtils().ListProduct(CQVShopFactory::QVSHOP_AMAZON);
}

void CListProductRunnable_AmazonIAP::AskStore(const std::vector<std::string>& ids)
{
    CQVShopAmazonIAPCpp2Java::ListProduct(ids);
}

void CListProductRunnable_AmazonIAP::Install(const CQVProductListPtr& list)
{
    CQVShop_AmazonIAP::GetInstance()->SetLocalProductList(list);
}

int CListProductRunnable_AmazonIAP::DetailsErrorCode() const
{
    // The shared refresh installs its list before it reports this code, so a failure here does not
    // mean the shop has no products.
    return QVShop::QVSHOP_RET_SERVER_REPLY_UNUSABLE;
}

} // namespace QVFramework
