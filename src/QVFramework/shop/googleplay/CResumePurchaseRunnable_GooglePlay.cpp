#include "QVFramework/shop/googleplay/CResumePurchaseRunnable_GooglePlay.h"

#include "QVFramework/shop/googleplay/CQVShopGooglePlayCpp2Java.h"
#include "QVFramework/shop/googleplay/CQVShop_AndroidGooglePlay.h"
#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVFramework/shop/QVShopRetCode.h"

#include <algorithm>

namespace QVFramework {

CQVShopRunnableSlot CResumePurchaseRunnable_GooglePlay::s_pThis;
IQVShopPurchaseHandler* CResumePurchaseRunnable_GooglePlay::s_pQVShopPurchaseHandler = nullptr;

CResumePurchaseRunnable_GooglePlay::CResumePurchaseRunnable_GooglePlay(IQVShopPurchaseHandler* handler)
    : m_pHandler(handler)
{
    s_pQVShopPurchaseHandler = handler;
}

CResumePurchaseRunnable_GooglePlay::Ptr CResumePurchaseRunnable_GooglePlay::Create(IQVShopPurchaseHandler* handler)
{
    Ptr p(new CResumePurchaseRunnable_GooglePlay(handler));
    if (!s_pThis.SetIfEmpty(p))
        return Ptr();
    return p;
}

CResumePurchaseRunnable_GooglePlay::Ptr CResumePurchaseRunnable_GooglePlay::GetInstance()
{
    return s_pThis.Get().cast<CResumePurchaseRunnable_GooglePlay>();
}

bool CResumePurchaseRunnable_GooglePlay::IsRunning()
{
    return s_pThis.IsSet();
}

void CResumePurchaseRunnable_GooglePlay::UnregisterDelegate(IQVShopPurchaseHandler* /*handler*/)
{
}

bool CResumePurchaseRunnable_GooglePlay::WaitUntilIdle(long milliseconds)
{
    return s_pThis.WaitUntilEmpty(milliseconds);
}

void CResumePurchaseRunnable_GooglePlay::SelfStart()
{
    StartThread(*this);
}

bool CResumePurchaseRunnable_GooglePlay::OnListPurchasedFinished(int resultCode,
                                                                 const std::vector<std::string>& purchaseData,
                                                                 const std::vector<std::string>& signatures)
{
    Poco::Mutex::ScopedLock lock(m_mutex);
    if (!TakeAnswer())
        return false;
    m_iResultCode = resultCode;
    m_vecPurchaseData = purchaseData;
    m_vecSignature = signatures;
    return true;
}

void CResumePurchaseRunnable_GooglePlay::run()
{
    try
    {
        Work();
    }
    catch (const std::exception& e)
    {
        QV_LOG_ERROR("run; threw %s", e.what());
        if (m_pHandler)
            m_pHandler->OnTransactionFail("Paid, connection error, retry later",
                                          QVShop::QVSHOP_RET_SERVER_REQUEST_FAILED);
    }
    s_pThis.Clear(); // last act: releases this object
}

void CResumePurchaseRunnable_GooglePlay::Work()
{
    bool answered;
    {
        Poco::Mutex::ScopedLock lock(m_mutex);
        BeginWait();
        CQVShopGooglePlayCpp2Java::ListPurchased();
        answered = WaitForAnswer();
    }
    if (!answered)
    {
        // Unsettled purchases stay in the store; the next resume lists them again.
        QV_LOG_ERROR("run; the store did not list the purchases in time");
        if (m_pHandler)
            m_pHandler->OnTransactionFail("Store did not answer, retry later", QVShop::QVSHOP_RET_SERVER_REQUEST_FAILED);
        return;
    }
    if (m_iResultCode != 1)
    {
        if (m_pHandler)
            m_pHandler->OnTransactionFail("Not paid, user cancel or error", QVShop::QVSHOP_RET_NOT_PAID);
        return;
    }
    CQVShop_AndroidGooglePlay* shop = CQVShop_AndroidGooglePlay::GetInstance();
    const std::size_t n = std::min(m_vecPurchaseData.size(), m_vecSignature.size());
    QV_LOG_DEBUG("run; unsettled purchases=%d", static_cast<int>(n));
    for (std::size_t i = 0; i < n; ++i)
    {
        const int r = shop->VerifyAndConsumePurchase(m_vecPurchaseData[i], m_vecSignature[i]);
        QV_LOG_DEBUG("run; purchase %d verify and consume result=%d", static_cast<int>(i), r);
        if (!m_pHandler)
            continue;
        if (r == QVShop::QVSHOP_RET_OK)
            m_pHandler->OnTransactionSuccess();
        else if (QVShop::IsRetryLater(r))
            m_pHandler->OnTransactionFail("Paid, connection error, retry later", static_cast<QVShop::EQVShopRetCode>(r));
        else
            m_pHandler->OnTransactionFail("verify error", static_cast<QVShop::EQVShopRetCode>(r));
    }
}

} // namespace QVFramework
