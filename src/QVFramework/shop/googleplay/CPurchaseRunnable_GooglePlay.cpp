#include "QVFramework/shop/googleplay/CPurchaseRunnable_GooglePlay.h"

#include "QVFramework/shop/googleplay/CQVShopGooglePlayCpp2Java.h"
#include "QVFramework/shop/CQVShopServerApiUtils.h"
#include "QVFramework/shop/googleplay/CQVShop_AndroidGooglePlay.h"
#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVFramework/shop/QVShopRetCode.h"

namespace QVFramework {

CQVShopRunnableSlot CPurchaseRunnable_GooglePlay::s_pThis;
IQVShopPurchaseHandler* CPurchaseRunnable_GooglePlay::s_pQVShopPurchaseHandler = nullptr;
bool CPurchaseRunnable_GooglePlay::s_bIsTestingErrorCase = false;
bool CPurchaseRunnable_GooglePlay::s_bIsTestingPostErrorCase = false;

CPurchaseRunnable_GooglePlay::CPurchaseRunnable_GooglePlay(const std::string& productId,
                                                           IQVShopPurchaseHandler* handler)
    : m_strProductId(productId), m_pHandler(handler)
{
    s_pQVShopPurchaseHandler = handler;
}

CPurchaseRunnable_GooglePlay::Ptr CPurchaseRunnable_GooglePlay::Create(const std::string& productId,
                                                                       IQVShopPurchaseHandler* handler)
{
    Ptr p(new CPurchaseRunnable_GooglePlay(productId, handler));
    if (!s_pThis.SetIfEmpty(p))
        return Ptr();
    return p;
}

CPurchaseRunnable_GooglePlay::Ptr CPurchaseRunnable_GooglePlay::GetInstance()
{
    return s_pThis.Get().cast<CPurchaseRunnable_GooglePlay>();
}

bool CPurchaseRunnable_GooglePlay::IsRunning()
{
    return s_pThis.IsSet();
}

void CPurchaseRunnable_GooglePlay::UnregisterDelegate(IQVShopPurchaseHandler* /*handler*/)
{
}

bool CPurchaseRunnable_GooglePlay::WaitUntilIdle(long milliseconds)
{
    return s_pThis.WaitUntilEmpty(milliseconds);
}

void CPurchaseRunnable_GooglePlay::SetTestingErrorCase(bool on)
{
    s_bIsTestingErrorCase = on;
}

void CPurchaseRunnable_GooglePlay::SetTestingPostErrorCase(bool on)
{
    s_bIsTestingPostErrorCase = on;
}

bool CPurchaseRunnable_GooglePlay::GetIsTestingPostErrorCase()
{
    return s_bIsTestingPostErrorCase;
}

void CPurchaseRunnable_GooglePlay::SelfStart()
{
    StartThread(*this);
}

bool CPurchaseRunnable_GooglePlay::OnPurchaseFinished(int resultCode, const std::string& purchaseData,
                                                      const std::string& signature)
{
    Poco::Mutex::ScopedLock lock(m_mutex);
    if (!TakeAnswer())
        return false;
    m_iResultCode = resultCode;
    m_strPurchaseData = purchaseData;
    m_strSignature = signature;
    return true;
}

void CPurchaseRunnable_GooglePlay::run()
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

void CPurchaseRunnable_GooglePlay::Work()
{
    CQVShop_AndroidGooglePlay* shop = CQVShop_AndroidGooglePlay::GetInstance();
    m_strPayload = CQVShopServerApiUtils().GeneratePayload(m_strProductId);
    if (m_strPayload.empty())
    {
        if (m_pHandler)
            m_pHandler->OnTransactionFail("ignore purchase because generate payload fail", QVShop::QVSHOP_RET_NO_PAYLOAD);
        return;
    }

    bool answered;
    {
        Poco::Mutex::ScopedLock lock(m_mutex);
        BeginWait();
        CQVShopGooglePlayCpp2Java::Purchase(m_strProductId, m_strPayload);
        if (m_pHandler)
            m_pHandler->OnTransactionBuying();
        answered = WaitForAnswer();
    }
    if (!answered)
    {
        // The store may still take the payment: its answer is then settled when it comes.
        shop->NoteTimedOutPurchase();
        QV_LOG_ERROR("run; the store did not answer the purchase in time; productId=%s", m_strProductId.c_str());
        if (m_pHandler)
            m_pHandler->OnTransactionFail("Store did not answer, retry later", QVShop::QVSHOP_RET_SERVER_REQUEST_FAILED);
        return;
    }
    if (m_iResultCode != 1)
    {
        QV_LOG_DEBUG("run; purchase result=%d", m_iResultCode);
        if (m_pHandler)
            m_pHandler->OnTransactionFail("Not paid, user cancel or error", QVShop::QVSHOP_RET_NOT_PAID);
        return;
    }
    if (s_bIsTestingErrorCase)
    {
        if (m_pHandler)
            m_pHandler->OnTransactionFail("Error; Testing Error Case", QVShop::QVSHOP_RET_SERVER_REQUEST_FAILED);
        return;
    }
    const int r = shop->VerifyAndConsumePurchase(m_strPurchaseData, m_strSignature);
    QV_LOG_DEBUG("run; verify and consume result=%d", r);
    if (!m_pHandler)
        return;
    if (r == QVShop::QVSHOP_RET_OK)
        m_pHandler->OnTransactionSuccess();
    else if (QVShop::IsRetryLater(r))
        m_pHandler->OnTransactionFail("Paid, connection error, retry later", static_cast<QVShop::EQVShopRetCode>(r));
    else
        m_pHandler->OnTransactionFail("verify error", static_cast<QVShop::EQVShopRetCode>(r));
}

} // namespace QVFramework
