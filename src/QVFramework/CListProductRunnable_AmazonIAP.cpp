/*
 * Refreshes the shop's product list on a thread of its own: it fetches the game server's products,
 * asks the store for details by id, waits for them and publishes the priced list. Create claims
 * the single slot, SelfStart starts the thread, and run empties the slot at the end. The store's
 * answer arrives through OnListProductFinished, and the handler, if there is one, hears of success
 * or failure.
 */
#include "QVFramework/CListProductRunnable_AmazonIAP.h"

#include "QVFramework/CQVProductHelper.h"
#include "QVFramework/CQVShopAmazonIAPCpp2Java.h"
#include "QVFramework/CQVShopServerApiUtils.h"
#include "QVFramework/CQVShop_AmazonIAP.h"
#include "QVFramework/CQVShopPriceList.h"
#include "QVFramework/QVLoggerUtil.h"
#include "QVFramework/QVShopRetCode.h"

namespace QVFramework {

CQVShopRunnableSlot CListProductRunnable_AmazonIAP::s_pThis;
IQVShopHandler* CListProductRunnable_AmazonIAP::s_pQVShopHandler = nullptr;

CListProductRunnable_AmazonIAP::CListProductRunnable_AmazonIAP(IQVShopHandler* handler) : m_pHandler(handler)
{
    s_pQVShopHandler = handler;
}

CListProductRunnable_AmazonIAP::Ptr CListProductRunnable_AmazonIAP::Create(IQVShopHandler* handler)
{
    Ptr p(new CListProductRunnable_AmazonIAP(handler));
    // One refresh at a time: while the slot is taken the new object is dropped and the caller gets
    // a null pointer, which it must check before SelfStart.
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

bool CListProductRunnable_AmazonIAP::OnListProductFinished(int resultCode, const std::vector<std::string>& productIds,
                                                            const std::vector<std::string>& productDetails)
{
    // Same mutex as in Work, since the answer fields are shared between the two threads. When
    // TakeAnswer refuses, they stay untouched.
    Poco::Mutex::ScopedLock lock(m_mutex);
    if (!TakeAnswer())
        return false;
    m_iResultCode = resultCode;
    m_vecProductIds = productIds;
    m_vecProductDetails = productDetails;
    return true;
}

void CListProductRunnable_AmazonIAP::run()
{
    // A standard exception from Work becomes an OnFail, and the slot is still cleared below so
    // that a later Create can succeed.
    try
    {
        Work();
    }
    catch (const std::exception& e)
    {
        QV_LOG_ERROR("run; threw %s", e.what());
        if (m_pHandler)
            m_pHandler->OnFail("refresh failed", QVShop::QVSHOP_RET_SERVER_REQUEST_FAILED);
    }
    s_pThis.Clear(); // last act: releases this object
}

void CListProductRunnable_AmazonIAP::Work()
{
    CQVShop_AmazonIAP* shop = CQVShop_AmazonIAP::GetInstance();
    Json::Value records = CQVShopServerApiUtils().ListProduct(CQVShopFactory::QVSHOP_AMAZON);
    CQVProductListPtr list = CQVProductHelper::ConvertJsonObjectToVector(records);
    // Readers get the game server's prices at once; the store's come with a copy below.
    shop->SetLocalProductList(list);

    std::vector<std::string> ids;
    ids.reserve(list->size());
    for (const CQVProductPtr& p : *list)
        ids.push_back(p->GetProductId());

    bool answered;
    {
        // Held from BeginWait across the request, so an answer from another thread can't be
        // recorded before the wait is set up.
        Poco::Mutex::ScopedLock lock(m_mutex);
        BeginWait();
        CQVShopAmazonIAPCpp2Java::ListProduct(ids);
        answered = WaitForAnswer();
    }
    // On a timeout the game server's list, published above, stays in place.
    if (!answered)
    {
        QV_LOG_ERROR("run; the store gave no product details in time");
        if (m_pHandler)
            m_pHandler->OnFail("store did not answer", QVShop::QVSHOP_RET_SERVER_REQUEST_FAILED);
        return;
    }
    QV_LOG_DEBUG("run; product details result=%d count=%d", m_iResultCode, static_cast<int>(m_vecProductIds.size()));
    CQVShopPriceList priced(list);
    if (!priced.Apply(m_vecProductIds, m_vecProductDetails))
    {
        QV_LOG_ERROR("run; json error");
        // Published before the handler is told, as on success, so a handler reading the shop's
        // list finds this one.
        shop->SetLocalProductList(priced.List());
        if (m_pHandler)
            m_pHandler->OnFail("parse json error", QVShop::QVSHOP_RET_SERVER_REPLY_UNUSABLE);
        return;
    }
    shop->SetLocalProductList(priced.List());
    if (m_pHandler)
        m_pHandler->OnSuccess();
}

} // namespace QVFramework
