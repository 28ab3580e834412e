#include "QVFramework/shop/amazon/CResumePurchaseRunnable_AmazonIAP.h"

#include "QVFramework/shop/amazon/QVShopDB_AmazonIAP.h"
#include "QVFramework/shop/amazon/CQVShop_AmazonIAP.h"
#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVFramework/shop/QVShopRetCode.h"

#include <algorithm>

namespace QVFramework {

CQVShopRunnableSlot CResumePurchaseRunnable_AmazonIAP::s_pThis;
IQVShopPurchaseHandler* CResumePurchaseRunnable_AmazonIAP::s_pQVShopPurchaseHandler = nullptr;

CResumePurchaseRunnable_AmazonIAP::CResumePurchaseRunnable_AmazonIAP(IQVShopPurchaseHandler* handler)
    : m_pHandler(handler)
{
    s_pQVShopPurchaseHandler = handler;
}

CResumePurchaseRunnable_AmazonIAP::Ptr CResumePurchaseRunnable_AmazonIAP::Create(IQVShopPurchaseHandler* handler)
{
    Ptr p(new CResumePurchaseRunnable_AmazonIAP(handler));
    if (!s_pThis.SetIfEmpty(p))
        return Ptr();
    return p;
}

CResumePurchaseRunnable_AmazonIAP::Ptr CResumePurchaseRunnable_AmazonIAP::GetInstance()
{
    return s_pThis.Get().cast<CResumePurchaseRunnable_AmazonIAP>();
}

bool CResumePurchaseRunnable_AmazonIAP::IsRunning()
{
    return s_pThis.IsSet();
}

void CResumePurchaseRunnable_AmazonIAP::UnregisterDelegate(IQVShopPurchaseHandler* /*handler*/)
{
}

bool CResumePurchaseRunnable_AmazonIAP::WaitUntilIdle(long milliseconds)
{
    return s_pThis.WaitUntilEmpty(milliseconds);
}

void CResumePurchaseRunnable_AmazonIAP::SelfStart()
{
    StartThread(*this);
}

bool CResumePurchaseRunnable_AmazonIAP::OnListPurchasedFinished(int resultCode,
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

void CResumePurchaseRunnable_AmazonIAP::run()
{
    try
    {
        Work();
    }
    catch (const std::exception& e)
    {
        // The receipts stay open; a later resume reads them again.
        QV_LOG_ERROR("run; receipts could not be read: %s", e.what());
        if (m_pHandler)
            m_pHandler->OnTransactionFail("Paid, connection error, retry later",
                                          QVShop::QVSHOP_RET_SERVER_REQUEST_FAILED);
    }
    s_pThis.Clear(); // last act: releases this object
}

void CResumePurchaseRunnable_AmazonIAP::Work()
{
    CQVShop_AmazonIAP* shop = CQVShop_AmazonIAP::GetInstance();
    // Receipts that could not be written before are written first, so the table has them.
    std::vector<ReceiptStruct> receipts = shop->RetryUnsaved();
    std::vector<ReceiptStruct> open = QVShopDB_AmazonIAP::getInstance()->getUnverifedReceipt();
    receipts.insert(receipts.begin(), open.begin(), open.end());
    QV_LOG_DEBUG("run; open receipts=%d", static_cast<int>(receipts.size()));
    if (receipts.empty())
    {
        if (m_pHandler)
            m_pHandler->OnTransactionSuccess();
        return;
    }
    for (const ReceiptStruct& rec : receipts)
    {
        const bool unsaved = shop->IsUnsaved(rec.requestId);
        const int r =
            shop->VerifyAndConsumePurchaseIAP(rec.requestId, rec.productId, rec.purchaseToken, rec.userId, rec.price);
        QV_LOG_DEBUG("run; receipt verify and consume result=%d productId=%s", r, rec.productId.c_str());
        if (unsaved && !QVShop::IsRetryLater(r))
            shop->ForgetUnsaved(rec.requestId);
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
