#include "QVFramework/shop/googleplay/CListProductRunnable_GooglePlay.h"
#include "QVFramework/shop/CQVProductHelper.h"
#include "QVFramework/shop/googleplay/CQVShopGooglePlayCpp2Java.h"
#include "QVFramework/shop/CQVShopServerApiUtils.h"
#include "QVFramework/shop/googleplay/CQVShop_AndroidGooglePlay.h"
#include "QVFramework/shop/CQVShopPriceList.h"
#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVFramework/shop/QVShopRetCode.h"

namespace QVFramework {

CQVShopRunnableSlot CListProductRunnable_GooglePlay::s_pThis;
IQVShopHandler* CListProductRunnable_GooglePlay::s_pQVShopHandler = nullptr;

CListProductRunnable_GooglePlay::CListProductRunnable_GooglePlay(IQVShopHandler* handler) : TListProductRunnable(handler)
{
    s_pQVShopHandler = handler;
}

CListProductRunnable_GooglePlay::Ptr CListProductRunnable_GooglePlay::Create(IQVShopHandler* handler)
{
    Ptr p(new CListProductRunnable_GooglePlay(handler));
    if (!s_pThis.SetIfEmpty(p))
        return Ptr();
    return p;
}

CListProductRunnable_GooglePlay::Ptr CListProductRunnable_GooglePlay::GetInstance()
{
    return s_pThis.Get().cast<CListProductRunnable_GooglePlay>();
}

bool CListProductRunnable_GooglePlay::IsRunning()
{
    return s_pThis.IsSet();
}

void CListProductRunnable_GooglePlay::UnregisterDelegate(IQVShopHandler* /*handler*/)
{
}

bool CListProductRunnable_GooglePlay::WaitUntilIdle(long milliseconds)
{
    return s_pThis.WaitUntilEmpty(milliseconds);
}

void CListProductRunnable_GooglePlay::SelfStart()
{
    StartThread(*this);
}

void CListProductRunnable_GooglePlay::run()
{
    Refresh();
    s_pThis.Clear(); // last act: releases this object
}

Json::Value CListProductRunnable_GooglePlay::ServerProducts()
{
    return CQVShopServerApiUtils().ListProduct();
}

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
