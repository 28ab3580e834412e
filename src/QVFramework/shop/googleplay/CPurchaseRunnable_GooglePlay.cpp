/*
 * Carries one purchase from payload to final report. Work obtains the payload, starts the store's
 * purchase and sleeps until OnPurchaseFinished brings the answer from a Java thread; the two meet
 * through m_mutex and the answer fields. Only a paid answer goes on to the shop for verify and
 * consume.
 */
#include "QVFramework/shop/googleplay/CPurchaseRunnable_GooglePlay.h"

#include "QVFramework/shop/googleplay/CQVShopGooglePlayCpp2Java.h"
#include "QVFramework/shop/CQVShopServerApiUtils.h"
#include "QVFramework/shop/googleplay/CQVShop_AndroidGooglePlay.h"
#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVFramework/shop/QVShopRetCode.h"

namespace QVFramework
{

CPurchaseRunnable_GooglePlay::CPurchaseRunnable_GooglePlay(const std::string& productId,
                                                           IQVShopPurchaseHandler* handler)
    : TShopPurchaseOperation(handler), m_strProductId(productId)
{
}

CPurchaseRunnable_GooglePlay::Ptr CPurchaseRunnable_GooglePlay::Create(const std::string& productId,
                                                                       IQVShopPurchaseHandler* handler)
{
    return TakeSlot(new CPurchaseRunnable_GooglePlay(productId, handler));
}

bool CPurchaseRunnable_GooglePlay::OnPurchaseFinished(int resultCode, const std::string& purchaseData,
                                                      const std::string& signature)
{
    Poco::Mutex::ScopedLock lock(m_mutex);
    // When nothing waits, as after a timeout, the fields stay untouched and false tells the Java
    // entry point to give the answer to the shop instead.
    if (!TakeAnswer())
        return false;
    m_iResultCode = resultCode;
    m_strPurchaseData = purchaseData;
    m_strSignature = signature;
    return true;
}

void CPurchaseRunnable_GooglePlay::Work()
{
    CQVShop_AndroidGooglePlay* shop = CQVShop_AndroidGooglePlay::GetInstance();
    m_strPayload = CQVShopServerApiUtils().GeneratePayload(m_strProductId);
    // Stopping here comes before the store is called, so no payment can have started.
    if (m_strPayload.empty())
    {
        if (m_pHandler)
            m_pHandler->OnTransactionFail("ignore purchase because generate payload fail",
                                          QVShop::QVSHOP_RET_NO_PAYLOAD);
        return;
    }

    bool answered;
    {
        // The lock is held from BeginWait into WaitForAnswer. An answer arriving on another thread
        // straight after the store call blocks until the wait releases the mutex, so it cannot be
        // missed, and the handler hears of the buying first.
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
        QV_LOG_ERROR("run; the store did not answer the purchase in time; productId=%s",
                     m_strProductId.c_str());
        if (m_pHandler)
            m_pHandler->OnTransactionFail("Store did not answer, retry later",
                                          QVShop::QVSHOP_RET_SERVER_REQUEST_FAILED);
        return;
    }
    // Only 1 counts as paid; a result of 0, for example, ends as QVSHOP_RET_NOT_PAID with nothing
    // verified.
    if (m_iResultCode != 1)
    {
        QV_LOG_DEBUG("run; purchase result=%d", m_iResultCode);
        if (m_pHandler)
            m_pHandler->OnTransactionFail("Not paid, user cancel or error", QVShop::QVSHOP_RET_NOT_PAID);
        return;
    }
    // The test switch acts after payment, so this run leaves a paid purchase neither verified nor
    // consumed.
    if (s_bIsTestingErrorCase)
    {
        if (m_pHandler)
            m_pHandler->OnTransactionFail("Error; Testing Error Case",
                                          QVShop::QVSHOP_RET_SERVER_REQUEST_FAILED);
        return;
    }
    const int r = shop->VerifyAndConsumePurchase(m_strPurchaseData, m_strSignature);
    QV_LOG_DEBUG("run; verify and consume result=%d", r);
    ReportSettled(r);
}

} // namespace QVFramework
