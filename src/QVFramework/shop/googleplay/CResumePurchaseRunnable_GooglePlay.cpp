/*
 * Asks the store for its unconsumed purchases, waits for the list and settles the entries one
 * after another through the shop, reporting each outcome.
 */
#include "QVFramework/shop/googleplay/CResumePurchaseRunnable_GooglePlay.h"

#include "QVFramework/shop/googleplay/CQVShopGooglePlayCpp2Java.h"
#include "QVFramework/shop/googleplay/CQVShop_AndroidGooglePlay.h"
#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVFramework/shop/QVShopRetCode.h"

#include <algorithm>

namespace QVFramework
{

CResumePurchaseRunnable_GooglePlay::CResumePurchaseRunnable_GooglePlay(IQVShopPurchaseHandler* handler)
    : TShopResumeOperation(handler)
{
}

CResumePurchaseRunnable_GooglePlay::Ptr
CResumePurchaseRunnable_GooglePlay::Create(IQVShopPurchaseHandler* handler)
{
    // The result can be null, so ResumePurchasedItem tests it before SelfStart.
    return TakeSlot(new CResumePurchaseRunnable_GooglePlay(handler));
}

void CResumePurchaseRunnable_GooglePlay::Work()
{
    bool answered;
    {
        Poco::Mutex::ScopedLock lock(m_mutex);
        // The wait is opened before the request goes out, so an answer that comes at once finds it
        // ready. The lock ends with this block and is not held during the slow settlements below.
        BeginWait();
        CQVShopGooglePlayCpp2Java::ListPurchased();
        answered = WaitForAnswer();
    }
    if (!answered)
    {
        // Unsettled purchases stay in the store; the next resume lists them again.
        QV_LOG_ERROR("run; the store did not list the purchases in time");
        if (m_pHandler)
            m_pHandler->OnTransactionFail("Store did not answer, retry later",
                                          QVShop::QVSHOP_RET_SERVER_REQUEST_FAILED);
        return;
    }
    if (m_iResultCode != 1)
    {
        if (m_pHandler)
            m_pHandler->OnTransactionFail("Not paid, user cancel or error", QVShop::QVSHOP_RET_NOT_PAID);
        return;
    }
    CQVShop_AndroidGooglePlay* shop = CQVShop_AndroidGooglePlay::GetInstance();
    // Data and signatures are paired by index. With 3 data strings and 2 signatures only the first
    // 2 purchases are handled, as the third could not be verified.
    const std::size_t n = std::min(m_vecPurchaseData.size(), m_vecSignature.size());
    QV_LOG_DEBUG("run; unsettled purchases=%d", static_cast<int>(n));
    for (std::size_t i = 0; i < n; ++i)
    {
        // Blocks until this purchase is done. A failure does not end the loop, so one bad purchase
        // cannot hold back the rest.
        const int r = shop->VerifyAndConsumePurchase(m_vecPurchaseData[i], m_vecSignature[i]);
        QV_LOG_DEBUG("run; purchase %d verify and consume result=%d", static_cast<int>(i), r);
        ReportSettled(r);
    }
}

} // namespace QVFramework
