/*
 * Carries one Amazon purchase from payment to settlement on its own thread. Work asks the store to
 * take the payment and sleeps until OnPurchaseFinished, called on a Java thread, hands over the
 * answer under m_mutex. A paid answer is first kept as a receipt, then verified and closed through
 * the shop, and only then reported. The order matters: a receipt kept before the game server is
 * asked lets a later resume settle a purchase whose verification got no usable answer.
 */
#include "QVFramework/shop/amazon/CPurchaseRunnable_AmazonIAP.h"

#include "QVFramework/shop/amazon/CQVShopAmazonIAPCpp2Java.h"
#include "QVFramework/shop/amazon/CQVShop_AmazonIAP.h"
#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVFramework/shop/QVShopRetCode.h"

namespace QVFramework
{

CPurchaseRunnable_AmazonIAP::CPurchaseRunnable_AmazonIAP(const std::string& productId,
                                                         IQVShopPurchaseHandler* handler)
    : TShopPurchaseOperation(handler), m_strProductId(productId)
{
}

CPurchaseRunnable_AmazonIAP::Ptr CPurchaseRunnable_AmazonIAP::Create(const std::string& productId,
                                                                     IQVShopPurchaseHandler* handler)
{
    return TakeSlot(new CPurchaseRunnable_AmazonIAP(productId, handler));
}

// Claims the answer for the waiting purchase. A false return leaves the fields untouched and makes
// the Java entry point offer the answer to the shop as a late one.
bool CPurchaseRunnable_AmazonIAP::OnPurchaseFinished(int resultCode, const std::string& requestId,
                                                     const std::string& purchaseToken,
                                                     const std::string& userId)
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

void CPurchaseRunnable_AmazonIAP::Work()
{
    CQVShop_AmazonIAP* shop = CQVShop_AmazonIAP::GetInstance();
    // A product paid for earlier but not yet settled must not be charged again, so the store is
    // not asked at all.
    if (shop->HasOpenReceipt(m_strProductId))
    {
        QV_LOG_DEBUG("run; open receipt; productId=%s", m_strProductId.c_str());
        if (m_pHandler)
            m_pHandler->OnTransactionFail("Product is not consumed", QVShop::QVSHOP_RET_NOT_CONSUMED);
        return;
    }

    bool answered;
    {
        // Taken before the request goes out, so an answer that comes at once blocks in
        // OnPurchaseFinished until the wait has begun. OnTransactionBuying also runs under this
        // lock and holds the answer up for as long as it takes.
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
        QV_LOG_ERROR("run; the store did not answer the purchase in time; productId=%s",
                     m_strProductId.c_str());
        if (m_pHandler)
            m_pHandler->OnTransactionFail("Store did not answer, retry later",
                                          QVShop::QVSHOP_RET_SERVER_REQUEST_FAILED);
        return;
    }
    // Any non-zero result counts as not paid, so no receipt is written; the store's own number is
    // passed on as the code.
    if (m_iResultCode != 0)
    {
        QV_LOG_DEBUG("run; purchase result=%d", m_iResultCode);
        if (m_pHandler)
            m_pHandler->OnTransactionFail("Not paid, user cancel or error",
                                          static_cast<QVShop::EQVShopRetCode>(m_iResultCode));
        return;
    }
    // This test switch acts after payment but before the receipt is saved, so the purchase ends
    // with no receipt to resume.
    if (s_bIsTestingErrorCase)
    {
        if (m_pHandler)
            m_pHandler->OnTransactionFail("Error; Testing Error Case",
                                          QVShop::QVSHOP_RET_SERVER_REQUEST_FAILED);
        return;
    }
    m_strPrice = shop->PriceOf(m_strProductId);
    ReceiptStruct receipt;
    receipt.requestId = m_strRequestId;
    receipt.productId = m_strProductId;
    receipt.purchaseToken = m_strPurchaseToken;
    receipt.userId = m_strUserId;
    receipt.price = m_strPrice;
    // False means the database refused the receipt and the shop holds it in memory instead.
    const bool saved = shop->SaveReceipt(receipt);
    const int r = shop->VerifyAndConsumePurchaseIAP(m_strRequestId, m_strProductId, m_strPurchaseToken,
                                                    m_strUserId, m_strPrice);
    QV_LOG_DEBUG("run; verify and consume result=%d", r);
    // With -100 or -101 the in-memory receipt must stay for a resume; with 0, -20 or -300 it is
    // dropped, or it would be written to the database again later.
    if (!saved && !QVShop::IsRetryLater(r))
        shop->ForgetUnsaved(m_strRequestId); // settled with the game server; nothing left to resume
    // Frees the slot before the handler is told, so the handler may start the next purchase from
    // within its callback.
    ReportSettled(r);
}

} // namespace QVFramework
