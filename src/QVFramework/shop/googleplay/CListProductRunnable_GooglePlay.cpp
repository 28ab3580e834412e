/*
 * Supplies the Google Play steps of a product-list refresh: products come from the game server's
 * API, prices are requested through the Java bridge, and the finished list is set on the shop. The
 * base classes own the sequence and the waiting.
 */
#include "QVFramework/shop/googleplay/CListProductRunnable_GooglePlay.h"
#include "QVFramework/shop/CQVProductHelper.h"
#include "QVFramework/shop/googleplay/CQVShopGooglePlayCpp2Java.h"
#include "QVFramework/shop/CQVShopServerApiUtils.h"
#include "QVFramework/shop/googleplay/CQVShop_AndroidGooglePlay.h"
#include "QVFramework/shop/CQVShopPriceList.h"
#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVFramework/shop/QVShopRetCode.h"

namespace QVFramework
{

CListProductRunnable_GooglePlay::CListProductRunnable_GooglePlay(IQVShopHandler* handler)
    : TShopOperation(handler, handler)
{
}

CListProductRunnable_GooglePlay::Ptr CListProductRunnable_GooglePlay::Create(IQVShopHandler* handler)
{
    return TakeSlot(new CListProductRunnable_GooglePlay(handler));
}

Json::Value CListProductRunnable_GooglePlay::ServerProducts()
{
    return CQVShopServerApiUtils().ListProduct();
}

// Returns without the prices. They come later on a Java thread through OnListProductFinished,
// which wakes the refresh that waits for them.
void CListProductRunnable_GooglePlay::AskStore(const std::vector<std::string>& ids)
{
    CQVShopGooglePlayCpp2Java::ListProduct(ids);
}

void CListProductRunnable_GooglePlay::Install(const CQVProductListPtr& list)
{
    CQVShop_AndroidGooglePlay::GetInstance()->SetLocalProductList(list);
}

int CListProductRunnable_GooglePlay::DetailsErrorCode() const
{
    return QVShop::QVSHOP_RET_STORE_DETAILS_NOT_JSON;
}

} // namespace QVFramework
