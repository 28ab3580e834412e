/*
 * Settles receipts that are still open. Work gathers them from the shop's memory and from the
 * receipt table, has the shop verify and consume them one after another, and passes each result to
 * ReportSettled. With nothing open it reports success at once.
 */
#include "QVFramework/shop/amazon/CResumePurchaseRunnable_AmazonIAP.h"

#include "QVFramework/shop/amazon/QVShopDB_AmazonIAP.h"
#include "QVFramework/shop/amazon/CQVShop_AmazonIAP.h"
#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVFramework/shop/QVShopRetCode.h"

#include <algorithm>

namespace QVFramework
{

CResumePurchaseRunnable_AmazonIAP::CResumePurchaseRunnable_AmazonIAP(IQVShopPurchaseHandler* handler)
    : TShopResumeOperation(handler)
{
}

CResumePurchaseRunnable_AmazonIAP::Ptr
CResumePurchaseRunnable_AmazonIAP::Create(IQVShopPurchaseHandler* handler)
{
    return TakeSlot(new CResumePurchaseRunnable_AmazonIAP(handler));
}

void CResumePurchaseRunnable_AmazonIAP::Work()
{
    CQVShop_AmazonIAP* shop = CQVShop_AmazonIAP::GetInstance();
    // Receipts that could not be written before are written first, so the table has them.
    std::vector<ReceiptStruct> receipts = shop->RetryUnsaved();
    std::vector<ReceiptStruct> open = QVShopDB_AmazonIAP::getInstance()->getUnverifedReceipt();
    // RetryUnsaved ran before the table was read, so a receipt it has just written comes from the
    // table and is missing from its returned list; the two lists join without listing that receipt
    // twice.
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
        const int r = shop->VerifyAndConsumePurchaseIAP(rec.requestId, rec.productId, rec.purchaseToken,
                                                        rec.userId, rec.price);
        QV_LOG_DEBUG("run; receipt verify and consume result=%d productId=%s", r, rec.productId.c_str());
        // A retry-later result keeps the receipt in memory, so the next resume finds it again.
        if (unsaved && !QVShop::IsRetryLater(r))
            shop->ForgetUnsaved(rec.requestId);
        ReportSettled(r);
    }
}

} // namespace QVFramework
