#include "QVFramework/shop/amazon/CPurchaseRunnable_AmazonIAP.h"

#include "QVFramework/shop/amazon/CQVShopAmazonIAPCpp2Java.h"
#include "QVFramework/shop/amazon/CQVShop_AmazonIAP.h"
#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVFramework/shop/QVShopRetCode.h"

namespace QVFramework {

CQVShopRunnableSlot CPurchaseRunnable_AmazonIAP::s_pThis;
IQVShopPurchaseHandler* CPurchaseRunnable_AmazonIAP::s_pQVShopPurchaseHandler = nullptr;
bool CPurchaseRunnable_AmazonIAP::s_bIsTestingErrorCase = false;
bool CPurchaseRunnable_AmazonIAP::s_bIsTestingPostErrorCase = false;

CPurchaseRunnable_AmazonIAP::CPurchaseRunnable_AmazonIAP(const std::string& productId,
                                                           IQVShopPurchaseHandler* handler)
    : m_strProductId(productId), m_pHandler(handler)
{
    s_pQVShopPurchaseHandler = handler;
}

CPurchaseRunnable_AmazonIAP::Ptr CPurchaseRunnable_AmazonIAP::Create(const std::string& productId,
                                                                       IQVShopPurchaseHandler* handler)
{
    Ptr p(new CPurchaseRunnable_AmazonIAP(productId, handler));
    if (!s_pThis.SetIfEmpty(p))
        return Ptr();
    return p;
}

CPurchaseRunnable_AmazonIAP::Ptr CPurchaseRunnable_AmazonIAP::GetInstance()
{
    return s_pThis.Get().cast<CPurchaseRunnable_AmazonIAP>();
}

bool CPurchaseRunnable_AmazonIAP::IsRunning()
{
    return s_pThis.IsSet();
}

void CPurchaseRunnable_AmazonIAP::UnregisterDelegate(IQVShopPurchaseHandler* /*handler*/)
{
}

bool CPurchaseRunnable_AmazonIAP::WaitUntilIdle(long milliseconds)
{
    return s_pThis.WaitUntilEmpty(milliseconds);
}

void CPurchaseRunnable_AmazonIAP::SetTestingErrorCase(bool on)
{
    s_bIsTestingErrorCase = on;
}

void CPurchaseRunnable_AmazonIAP::SetTestingPostErrorCase(bool on)
{
    s_bIsTestingPostErrorCase = on;
}

bool CPurchaseRunnable_AmazonIAP::GetTestingPostErrorCase()
{
    return s_bIsTestingPostErrorCase;
}

void CPurchaseRunnable_AmazonIAP::SelfStart()
{
    StartThread(*this);
}

bool CPurchaseRunnable_AmazonIAP::OnPurchaseFinished(int resultCode, const std::string& requestId,
                                                     const std::string& purchaseToken, const std::string& userId)
{
    Poco::Mutex::ScopedLock lock(m_mutex);
    if (!TakeAnswer())
        return false;
    m_iResultCode = resultCode;
    m_strRequestId = requestId;
    m_strPurchaseToken = purchaseToken;
    m_strUserId = userId;
    return true;
}

void CPurchaseRunnable_AmazonIAP::run()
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

void CPurchaseRunnable_AmazonIAP::Work()
{
    CQVShop_AmazonIAP* shop = CQVShop_AmazonIAP::GetInstance();
    if (shop->HasOpenReceipt(m_strProductId))
    {
        QV_LOG_DEBUG("run; open receipt; productId=%s", m_strProductId.c_str());
        if (m_pHandler)
            m_pHandler->OnTransactionFail("Product is not consumed", QVShop::QVSHOP_RET_NOT_CONSUMED);
        return;
    }

    bool answered;
    {
        Poco::Mutex::ScopedLock lock(m_mutex);
        BeginWait();
        CQVShopAmazonIAPCpp2Java::Purchase(m_strProductId);
        if (m_pHandler)
            m_pHandler->OnTransactionBuying();
        answered = WaitForAnswer();
    }
    if (!answered)
    {
        // The store may still take the payment: its answer then still writes the receipt.
        shop->NoteTimedOutPurchase(m_strProductId);
        QV_LOG_ERROR("run; the store did not answer the purchase in time; productId=%s", m_strProductId.c_str());
        if (m_pHandler)
            m_pHandler->OnTransactionFail("Store did not answer, retry later", QVShop::QVSHOP_RET_SERVER_REQUEST_FAILED);
        return;
    }
    if (m_iResultCode != 0)
    {
        QV_LOG_DEBUG("run; purchase result=%d", m_iResultCode);
        if (m_pHandler)
            m_pHandler->OnTransactionFail("Not paid, user cancel or error",
                                          static_cast<QVShop::EQVShopRetCode>(m_iResultCode));
        return;
    }
    if (s_bIsTestingErrorCase)
    {
        if (m_pHandler)
            m_pHandler->OnTransactionFail("Error; Testing Error Case", QVShop::QVSHOP_RET_SERVER_REQUEST_FAILED);
        return;
    }
    m_strPrice = shop->PriceOf(m_strProductId);
    ReceiptStruct receipt;
    receipt.requestId = m_strRequestId;
    receipt.productId = m_strProductId;
    receipt.purchaseToken = m_strPurchaseToken;
    receipt.userId = m_strUserId;
    receipt.price = m_strPrice;
    const bool saved = shop->SaveReceipt(receipt);
    const int r = shop->VerifyAndConsumePurchaseIAP(m_strRequestId, m_strProductId, m_strPurchaseToken, m_strUserId,
                                                    m_strPrice);
    QV_LOG_DEBUG("run; verify and consume result=%d", r);
    if (!saved && !QVShop::IsRetryLater(r))
        shop->ForgetUnsaved(m_strRequestId); // settled with the game server; nothing left to resume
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
