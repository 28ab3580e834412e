/*
 * Starts the Amazon shop's operations and keeps the state they share. A start request checks under
 * m_operationMutex that no operation of its kind runs, then launches one on its own thread; the
 * operation calls back here to install products or to save, verify and close receipts. A paid
 * receipt lives in the database, or in m_unsaved while the database refuses it, until it is
 * settled. m_stateMutex guards the product list, player id, unsaved receipts and timed-out
 * products; it is not recursive, so methods that take it must not be called with it held.
 */
#include "QVFramework/shop/amazon/CQVShop_AmazonIAP.h"

#include "QVFramework/shop/amazon/CListProductRunnable_AmazonIAP.h"
#include "QVFramework/shop/amazon/CPurchaseRunnable_AmazonIAP.h"
#include "QVFramework/shop/amazon/CQVShopAmazonIAPCpp2Java.h"
#include "QVFramework/shop/CQVShopBackgroundWork.h"
#include "QVFramework/shop/CQVShopServerApiUtils.h"
#include "QVFramework/shop/amazon/CResumePurchaseRunnable_AmazonIAP.h"
#include "QVFramework/jni/QVJniClassCache.h"
#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVFramework/shop/QVShopRetCode.h"

#include <algorithm>
#include <cstdlib>

namespace QVFramework {

CQVShop_AmazonIAP* CQVShop_AmazonIAP::s_pInstance = nullptr;
const char* const CQVShop_AmazonIAP::TESTING_PRODUCT_ID = "android.test.purchased";

namespace {
// Reports from a background thread, so the handler is not called inside the caller's own start
// request or under m_operationMutex. Only the pointers are captured: reason must be a string
// literal or live as long, and the handler must outlive the task.
void ReportIgnored(IQVShopPurchaseHandler* handler, const char* reason, QVShop::EQVShopRetCode code)
{
    if (!handler)
        return;
    CQVShopBackgroundWork::Run("ignored start", [handler, reason, code] { handler->OnTransactionFail(reason, code); });
}
} // namespace

// The list starts empty rather than null, so readers can walk it without a check. The instance is
// published last, once the server host and the JNI bridge are set up.
CQVShop_AmazonIAP::CQVShop_AmazonIAP(const std::string& apiHost) : m_pProductList(new std::vector<CQVProductPtr>())
{
    CQVShopServerApiUtils::SetServerApiHost(apiHost);
    InitJni();
    s_pInstance = this;
}

CQVShop_AmazonIAP::~CQVShop_AmazonIAP() = default;

// Null until a shop has been constructed.
CQVShop_AmazonIAP* CQVShop_AmazonIAP::GetInstance()
{
    return s_pInstance;
}

void CQVShop_AmazonIAP::InitJni()
{
    // The check keeps a second shop from adding the bridge class again.
    if (!QVJniClassCache::GetJClassObj(CQVShopAmazonIAPCpp2Java::CLASS_PATH))
        QVJniClassCache::AddJClass(CQVShopAmazonIAPCpp2Java::CLASS_PATH, true);
}

void CQVShop_AmazonIAP::RefreshLocalProductListFromServer(IQVShopHandler* handler)
{
    // Held across the check, the creation and the start, so two callers cannot both find the slot
    // free.
    Poco::Mutex::ScopedLock lock(m_operationMutex);
    if (CListProductRunnable_AmazonIAP::IsRunning())
    {
        QV_LOG_DEBUG("RefreshLocalProductListFromServer; CListProductRunnable is running; ignore");
        if (handler)
            CQVShopBackgroundWork::Run("ignored start", [handler] {
                handler->OnFail("ignore refresh because a refresh is running", QVShop::QVSHOP_RET_IGNORED);
            });
        return;
    }
    CListProductRunnable_AmazonIAP::Ptr p = CListProductRunnable_AmazonIAP::Create(handler);
    if (p)
        p->SelfStart();
}

// The caller shares ownership of the list it gets, which therefore stays valid after a refresh
// installs another.
CQVProductListPtr CQVShop_AmazonIAP::GetLocalProductList()
{
    std::lock_guard<std::mutex> l(m_stateMutex);
    return m_pProductList;
}

void CQVShop_AmazonIAP::SetLocalProductList(const CQVProductListPtr& list)
{
    // Declared before the lock so that it is destroyed after it: if this was the last reference,
    // the old products are freed with m_stateMutex already released.
    CQVProductListPtr old;
    std::lock_guard<std::mutex> l(m_stateMutex);
    old = m_pProductList;
    // A null list becomes an empty one, which keeps the rule that m_pProductList can be walked
    // unchecked.
    m_pProductList = list.isNull() ? CQVProductListPtr(new std::vector<CQVProductPtr>()) : list;
}

void CQVShop_AmazonIAP::PurchaseItem(const std::string& productId, IQVShopPurchaseHandler* handler)
{
    // Zero means no user is signed in. This is refused as QVSHOP_RET_REJECTED, while a purchase
    // already running gives QVSHOP_RET_IGNORED.
    if (GetPlayerId() == 0)
    {
        QV_LOG_DEBUG("PurchaseItem; m_iPlayerId=0; ignore ");
        ReportIgnored(handler, "ignore purchase because no user is signed in", QVShop::QVSHOP_RET_REJECTED);
        return;
    }
    Poco::Mutex::ScopedLock lock(m_operationMutex);
    if (CPurchaseRunnable_AmazonIAP::IsRunning())
    {
        QV_LOG_DEBUG("PurchaseItem; CPurchaseRunnable is running; ignore");
        ReportIgnored(handler, "ignore purchase because a purchase is running", QVShop::QVSHOP_RET_IGNORED);
        return;
    }
    CPurchaseRunnable_AmazonIAP::Ptr p = CPurchaseRunnable_AmazonIAP::Create(productId, handler);
    if (p)
        p->SelfStart();
}

// Resumes have a slot of their own, so one can run beside a purchase. The player id is not checked
// here.
void CQVShop_AmazonIAP::ResumePurchasedItem(IQVShopPurchaseHandler* handler)
{
    Poco::Mutex::ScopedLock lock(m_operationMutex);
    if (CResumePurchaseRunnable_AmazonIAP::IsRunning())
    {
        QV_LOG_DEBUG("ResumePurchase; CResumePurchaseRunnable is running; ignore");
        ReportIgnored(handler, "ignore resume because a resume is running", QVShop::QVSHOP_RET_IGNORED);
        return;
    }
    CResumePurchaseRunnable_AmazonIAP::Ptr p = CResumePurchaseRunnable_AmazonIAP::Create(handler);
    if (p)
        p->SelfStart();
}

// Only logs: no restore is started and the handler hears nothing.
void CQVShop_AmazonIAP::RestorePurchasedItem(IQVShopPurchaseHandler* /*handler*/)
{
    QV_LOG_DEBUG("RestorePurchasedItem");
}

// Detaches nothing. A running operation keeps its handler to the end, so the handler object must
// live until then.
void CQVShop_AmazonIAP::UnregisterDelegate(IQVShopHandler* /*handler*/)
{
    QV_LOG_DEBUG("UnregisterDelegate");
}

void CQVShop_AmazonIAP::UnregisterDelegate(IQVShopPurchaseHandler* /*handler*/)
{
    QV_LOG_DEBUG("UnregisterDelegate");
}

void CQVShop_AmazonIAP::SetToken(const std::string& token) { CQVShopServerApiUtils::SetToken(token); }
void CQVShop_AmazonIAP::SetMode(int mode) { CQVShopServerApiUtils::SetMode(mode); }
void CQVShop_AmazonIAP::SetOpenUdid(const std::string& v) { CQVShopServerApiUtils::SetOpenUdid(v); }
void CQVShop_AmazonIAP::SetCurCode(const std::string& v) { CQVShopServerApiUtils::SetCurCode(v); }
void CQVShop_AmazonIAP::SetGetInfo(const std::string& v) { CQVShopServerApiUtils::SetGetInfo(v); }
void CQVShop_AmazonIAP::SetUserAgent(const std::string& v) { CQVShopServerApiUtils::SetUserAgent(v); }

void CQVShop_AmazonIAP::SetUserId(const std::string& userId)
{
    CQVShopServerApiUtils::SetUserId(userId);
    // Parsing stops at the first non-digit: "123" and "123x" both give 123, while an empty or
    // non-numeric id gives 0, which makes PurchaseItem refuse. The server utilities get the full
    // string.
    const long long id = std::strtoll(userId.c_str(), nullptr, 10);
    std::lock_guard<std::mutex> l(m_stateMutex);
    m_iPlayerId = id;
}

std::string CQVShop_AmazonIAP::GetToken() { return CQVShopServerApiUtils::GetToken(); }
int CQVShop_AmazonIAP::GetMode() { return CQVShopServerApiUtils::GetMode(); }
std::string CQVShop_AmazonIAP::GetOpenUdid() { return CQVShopServerApiUtils::GetOpenUdid(); }
std::string CQVShop_AmazonIAP::GetUserId() { return CQVShopServerApiUtils::GetUserId(); }
std::string CQVShop_AmazonIAP::GetCurCode() { return CQVShopServerApiUtils::GetCurCode(); }
std::string CQVShop_AmazonIAP::GetGetInfo() { return CQVShopServerApiUtils::GetGetInfo(); }
std::string CQVShop_AmazonIAP::GetUserAgent() { return CQVShopServerApiUtils::GetUserAgent(); }

long long CQVShop_AmazonIAP::GetPlayerId()
{
    std::lock_guard<std::mutex> l(m_stateMutex);
    return m_iPlayerId;
}

// The two-string interface carries too little for an Amazon receipt, so these three do no work and
// return -1; Amazon purchases go through the IAP variants below.
int CQVShop_AmazonIAP::VerifyPurchase(const std::string&, const std::string&) { return -1; }
int CQVShop_AmazonIAP::ConsumePurchase(const std::string&) { return -1; }
int CQVShop_AmazonIAP::VerifyAndConsumePurchase(const std::string&, const std::string&) { return -1; }

// Asks the game server about one receipt. An empty token, user id or request id is rejected
// without a request; as -300 lies outside the retry band, VerifyAndConsumePurchaseIAP then goes on
// to close that receipt. Product id and price are passed on unchecked.
int CQVShop_AmazonIAP::VerifyPurchaseIAP(const std::string& requestId, const std::string& productId,
                                         const std::string& purchaseToken, const std::string& userId,
                                         const std::string& price)
{
    if (purchaseToken.empty())
    {
        QV_LOG_DEBUG("purchaseToken empty, verifyFalil");
        return QVShop::QVSHOP_RET_REJECTED;
    }
    if (userId.empty())
    {
        QV_LOG_DEBUG("userId empty, verifyFalil");
        return QVShop::QVSHOP_RET_REJECTED;
    }
    if (requestId.empty())
    {
        QV_LOG_DEBUG("requestId empty, verifyFalil");
        return QVShop::QVSHOP_RET_REJECTED;
    }
    return CQVShopServerApiUtils().Verify_AmazonIAP(requestId, productId, purchaseToken, userId, price);
}

// Closes the receipt in the database with the verification code. On success that code is returned
// unchanged, so a rejected receipt that was closed still reports -300.
int CQVShop_AmazonIAP::ConsumePurchaseIAP(const int& verifyCode, const std::string& requestId)
{
    const int answer = QVShopDB_AmazonIAP::getInstance()->consumeReceipt(verifyCode, requestId);
    {
        // Only the stored result needs this lock, which OnConsumeFinished also takes; the database
        // call stays outside it.
        Poco::Mutex::ScopedLock lock(m_consumeMutex);
        m_iConsumeResult = answer;
    }
    if (answer > 0)
        return verifyCode;
    // A failed close gets a code that still tells how verification went: -300 becomes -21, -301
    // becomes -22, and anything else, a verified 0 included, becomes -20.
    if (verifyCode == QVShop::QVSHOP_RET_REJECTED)
        return QVShop::QVSHOP_RET_REJECTED_SETTLE_FAILED;
    if (verifyCode == QVShop::QVSHOP_RET_VSTATUS_FAILED)
        return QVShop::QVSHOP_RET_VERIFY_FAILED_SETTLE_FAILED;
    return QVShop::QVSHOP_RET_SETTLE_FAILED;
}

// The common settlement step: verify, then close the receipt unless the answer was unusable. A
// final refusal closes it too; only -199 to -100 leaves it open.
int CQVShop_AmazonIAP::VerifyAndConsumePurchaseIAP(const std::string& requestId, const std::string& productId,
                                                   const std::string& purchaseToken, const std::string& userId,
                                                   const std::string& price)
{
    const int v = VerifyPurchaseIAP(requestId, productId, purchaseToken, userId, price);
    QV_LOG_DEBUG("VerifyAndConsumePurchaseIAP; verify=%d productId=%s", v, productId.c_str());
    // The test switch discards the server's real answer and reports a failed request, which leaves
    // the receipt open as a lost connection would.
    if (CPurchaseRunnable_AmazonIAP::GetTestingPostErrorCase())
        return QVShop::QVSHOP_RET_SERVER_REQUEST_FAILED;
    if (QVShop::IsRetryLater(v))
        return v; // the receipt stays open; the next resume verifies it again
    return ConsumePurchaseIAP(v, requestId);
}

// Stores the result and wakes every thread waiting on m_consumeCondition; both fields are set
// under the mutex before the wake-up.
void CQVShop_AmazonIAP::OnConsumeFinished(int resultCode, const std::string& purchaseData)
{
    Poco::Mutex::ScopedLock lock(m_consumeMutex);
    m_iConsumeResult = resultCode;
    m_strConsumedPurchaseData = purchaseData;
    m_consumeCondition.broadcast();
}

// Walks its own reference to the list without holding a lock. The price is empty when the product
// is not listed.
std::string CQVShop_AmazonIAP::PriceOf(const std::string& productId)
{
    std::string price;
    CQVProductListPtr list = GetLocalProductList();
    for (const CQVProductPtr& p : *list)
        if (p->GetProductId() == productId)
            price = p->GetDisplayPrice(); // the last match
    return price;
}

// Looks in both places a receipt can be: those the database refused, then the database itself.
// m_stateMutex is released before the query.
bool CQVShop_AmazonIAP::HasOpenReceipt(const std::string& productId)
{
    {
        std::lock_guard<std::mutex> l(m_stateMutex);
        for (const ReceiptStruct& r : m_unsaved)
            if (r.productId == productId)
                return true;
    }
    return QVShopDB_AmazonIAP::getInstance()->isItemNonConsumed(productId);
}

// A false return does not mean the receipt is lost: it waits in m_unsaved for RetryUnsaved, but
// only in memory, so it does not outlive the process.
bool CQVShop_AmazonIAP::SaveReceipt(const ReceiptStruct& r)
{
    if (QVShopDB_AmazonIAP::getInstance()->saveReceipt(r.requestId, r.productId, r.purchaseToken, r.userId, r.price))
        return true;
    QV_LOG_ERROR("saving the receipt fail; kept to be written again; productId=%s", r.productId.c_str());
    std::lock_guard<std::mutex> l(m_stateMutex);
    m_unsaved.push_back(r);
    return false;
}

// Removes every entry with this request id; an unknown id changes nothing.
void CQVShop_AmazonIAP::ForgetUnsaved(const std::string& requestId)
{
    std::lock_guard<std::mutex> l(m_stateMutex);
    m_unsaved.erase(std::remove_if(m_unsaved.begin(), m_unsaved.end(),
                                   [&](const ReceiptStruct& r) { return r.requestId == requestId; }),
                    m_unsaved.end());
}

// Tells whether a receipt is held only in memory; receipts in the database are not looked at.
bool CQVShop_AmazonIAP::IsUnsaved(const std::string& requestId)
{
    std::lock_guard<std::mutex> l(m_stateMutex);
    for (const ReceiptStruct& r : m_unsaved)
        if (r.requestId == requestId)
            return true;
    return false;
}

// Tries again to write the receipts the database refused and returns those it still refuses, which
// also stay in m_unsaved. With three waiting and one refused again, the result holds that one.
std::vector<ReceiptStruct> CQVShop_AmazonIAP::RetryUnsaved()
{
    std::vector<ReceiptStruct> pending;
    {
        std::lock_guard<std::mutex> l(m_stateMutex);
        // Takes the whole list out so that the database writes run without m_stateMutex.
        pending.swap(m_unsaved);
    }
    std::vector<ReceiptStruct> still;
    for (const ReceiptStruct& r : pending)
    {
        if (QVShopDB_AmazonIAP::getInstance()->saveReceipt(r.requestId, r.productId, r.purchaseToken, r.userId,
                                                           r.price))
            continue;
        still.push_back(r);
    }
    std::lock_guard<std::mutex> l(m_stateMutex);
    // Appended rather than assigned, because another thread may have added a receipt during the
    // writes.
    m_unsaved.insert(m_unsaved.end(), still.begin(), still.end());
    return still;
}

// Remembers the product because the store's answer carries no product id. Each timed-out purchase
// adds its own entry, even for the same product.
void CQVShop_AmazonIAP::NoteTimedOutPurchase(const std::string& productId)
{
    std::lock_guard<std::mutex> l(m_stateMutex);
    m_timedOutProducts.push_back(productId);
}

// Handles an answer that no waiting purchase claimed. It is matched by order alone: if A and then
// B timed out, the next such answer is taken as A's.
void CQVShop_AmazonIAP::OnUnclaimedPurchase(int resultCode, const std::string& requestId,
                                            const std::string& purchaseToken, const std::string& userId)
{
    std::string productId;
    {
        std::lock_guard<std::mutex> l(m_stateMutex);
        if (m_timedOutProducts.empty())
        {
            QV_LOG_DEBUG("OnPurchaseFinished; no purchase waits for this answer; dropped; result=%d", resultCode);
            return;
        }
        productId = m_timedOutProducts.front();
        // The entry is used up whether or not the answer says paid, so the next late answer goes
        // to the next product.
        m_timedOutProducts.pop_front();
    }
    if (resultCode != 0)
    {
        QV_LOG_DEBUG("OnPurchaseFinished; late answer, not paid; result=%d", resultCode);
        return;
    }
    // Paid after the purchase stopped waiting: keep the receipt so that a resume settles it.
    ReceiptStruct r;
    r.requestId = requestId;
    r.productId = productId;
    r.purchaseToken = purchaseToken;
    r.userId = userId;
    // PriceOf and SaveReceipt both take m_stateMutex, which is why the block above had to release
    // it first.
    r.price = PriceOf(productId);
    // No handler is told and the game server is not asked here. Until the receipt is settled,
    // HasOpenReceipt blocks another purchase of this product.
    SaveReceipt(r);
    QV_LOG_INFO("OnPurchaseFinished; late paid answer kept as a receipt; productId=%s", productId.c_str());
}

} // namespace QVFramework
