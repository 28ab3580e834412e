#include "QVFramework/shop/amazon/CListProductRunnable_AmazonIAP.h"
#include "QVFramework/shop/CQVProductHelper.h"
#include "QVFramework/shop/amazon/CQVShopAmazonIAPCpp2Java.h"
#include "QVFramework/shop/CQVShopServerApiUtils.h"
#include "QVFramework/shop/amazon/CQVShop_AmazonIAP.h"
#include "QVFramework/shop/CQVShopPriceList.h"
#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVFramework/shop/QVShopRetCode.h"

namespace QVFramework {

CQVShopRunnableSlot CListProductRunnable_AmazonIAP::s_pThis;
IQVShopHandler* CListProductRunnable_AmazonIAP::s_pQVShopHandler = nullptr;

CListProductRunnable_AmazonIAP::CListProductRunnable_AmazonIAP(IQVShopHandler* handler) : TListProductRunnable(handler)
{
    s_pQVShopHandler = handler;
}

CListProductRunnable_AmazonIAP::Ptr CListProductRunnable_AmazonIAP::Create(IQVShopHandler* handler)
{
    Ptr p(new CListProductRunnable_AmazonIAP(handler));
    if (!s_pThis.SetIfEmpty(p))
        return Ptr();
    return p;
}

CListProductRunnable_AmazonIAP::Ptr CListProductRunnable_AmazonIAP::GetInstance()
{
    return s_pThis.Get().cast<CListProductRunnable_AmazonIAP>();
}

bool CListProductRunnable_AmazonIAP::IsRunning()
{
    return s_pThis.IsSet();
}

void CListProductRunnable_AmazonIAP::UnregisterDelegate(IQVShopHandler* /*handler*/)
{
}

bool CListProductRunnable_AmazonIAP::WaitUntilIdle(long milliseconds)
{
    return s_pThis.WaitUntilEmpty(milliseconds);
}

void CListProductRunnable_AmazonIAP::SelfStart()
{
    StartThread(*this);
}

void CListProductRunnable_AmazonIAP::run()
{
    Refresh();
    s_pThis.Clear(); // last act: releases this object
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
    return QVShop::QVSHOP_RET_SERVER_REPLY_UNUSABLE;
}

} // namespace QVFramework
