/*
 * Starts product refreshes, purchases and resumes as background operations and settles paid
 * purchases by verifying them with the shop server and then consuming them in the store. An
 * ignored start is still answered through the handler, if there is one. Consuming is a request to
 * Java: OnConsumeFinished brings the answer back and wakes ConsumePurchase, which finds it by
 * purchase data. Resumes and late answers both settle through VerifyAndConsumePurchase, where two
 * callers with the same purchase share one outcome. A non-empty user id has to be set before a
 * purchase or a settlement can go ahead.
 */
#include "QVFramework/shop/googleplay/CQVShop_AndroidGooglePlay.h"

#include "QVFramework/jni/CJniEnv.h"
#include "QVFramework/shop/googleplay/CListProductRunnable_GooglePlay.h"
#include "QVFramework/shop/googleplay/CPurchaseRunnable_GooglePlay.h"
#include "QVFramework/shop/CQVShopBackgroundWork.h"
#include "QVFramework/shop/googleplay/CQVShopGooglePlayCpp2Java.h"
#include "QVFramework/shop/CQVShopServerApiUtils.h"
#include "QVFramework/shop/googleplay/CResumePurchaseRunnable_GooglePlay.h"
#include "QVFramework/jni/QVJniClassCache.h"
#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVFramework/shop/QVShopRetCode.h"

#include <Poco/Timestamp.h>

#include <chrono>

namespace QVFramework {

CQVShop_AndroidGooglePlay* CQVShop_AndroidGooglePlay::s_pInstance = nullptr;
const char* const CQVShop_AndroidGooglePlay::TESTING_PRODUCT_ID = "android.test.purchased";

namespace {
// Tells a caller that waits for its handler that its start request was ignored, from another
// thread, because the caller only starts waiting after the start call has returned.
void ReportIgnoredPurchase(IQVShopPurchaseHandler* handler, const char* reason, QVShop::EQVShopRetCode code)
{
    // The lambda below captures the bare pointer, so a handler has to stay alive until the
    // background work has called it.
    if (!handler)
        return;
    CQVShopBackgroundWork::Run("ignored start", [handler, reason, code] { handler->OnTransactionFail(reason, code); });
}
} // namespace

CQVShop_AndroidGooglePlay::CQVShop_AndroidGooglePlay(const std::string& apiHost)
    : m_pProductList(new std::vector<CQVProductPtr>())
{
    CQVShopServerApiUtils::SetServerApiHost(apiHost);
    // GetInstance returns null until a shop has been constructed, and a second shop would take the
    // place of the first.
    s_pInstance = this;
}

CQVShop_AndroidGooglePlay::~CQVShop_AndroidGooglePlay() = default;

CQVShop_AndroidGooglePlay* CQVShop_AndroidGooglePlay::GetInstance()
{
    return s_pInstance;
}

void CQVShop_AndroidGooglePlay::InitJni(JavaVM* vm)
{
    CJniEnv::setJavaVM(vm);
    // Registered on the loading thread because on Android a thread attached from native code looks
    // classes up through the system class loader, which does not find the app's own classes.
    QVJniClassCache::AddJClass(CQVShopGooglePlayCpp2Java::CLASS_PATH, true);
}

void CQVShop_AndroidGooglePlay::RefreshLocalProductListFromServer(IQVShopHandler* handler)
{
    // The check and the start are one step under this lock; otherwise two threads could both see
    // no refresh running and both start one. Purchases and resumes use the same mutex, but each
    // method tests only its own kind, so a purchase and a resume can run side by side.
    Poco::Mutex::ScopedLock lock(m_operationMutex);
    if (CListProductRunnable_GooglePlay::IsRunning())
    {
        QV_LOG_DEBUG("RefreshLocalProductListFromServer; CListProductRunnable is running; ignore");
        if (handler)
            CQVShopBackgroundWork::Run("ignored start", [handler] {
                handler->OnFail("ignore refresh because a refresh is running", QVShop::QVSHOP_RET_IGNORED);
            });
        return;
    }
    CListProductRunnable_GooglePlay::Ptr p = CListProductRunnable_GooglePlay::Create(handler);
    if (p)
        p->SelfStart();
}

CQVProductListPtr CQVShop_AndroidGooglePlay::GetLocalProductList()
{
    // Only the pointer is handed out under the lock. A reader keeps the list it got even if
    // SetLocalProductList swaps in another one meanwhile.
    std::lock_guard<std::mutex> l(m_stateMutex);
    return m_pProductList;
}

void CQVShop_AndroidGooglePlay::SetLocalProductList(const CQVProductListPtr& list)
{
    CQVProductListPtr old;
    std::lock_guard<std::mutex> l(m_stateMutex);
    old = m_pProductList; // released after the lock, by the last reader
    // A null list is replaced by an empty one, as in the constructor, so readers can iterate
    // without a null test.
    m_pProductList = list.isNull() ? CQVProductListPtr(new std::vector<CQVProductPtr>()) : list;
}

void CQVShop_AndroidGooglePlay::PurchaseItem(const std::string& productId, IQVShopPurchaseHandler* handler)
{
    // VerifyAndConsumePurchase refuses to work without a user id, so a purchase started without
    // one could be paid but not settled.
    if (GetUserId().empty())
    {
        QV_LOG_DEBUG("PurchaseItem; m_strUserId=empty; ignore ");
        ReportIgnoredPurchase(handler, "ignore purchase because no user is signed in",
                              QVShop::QVSHOP_RET_INVALID_PURCHASE);
        return;
    }
    Poco::Mutex::ScopedLock lock(m_operationMutex);
    if (CPurchaseRunnable_GooglePlay::IsRunning())
    {
        QV_LOG_DEBUG("PurchaseItem; CPurchaseRunnable is running; ignore");
        ReportIgnoredPurchase(handler, "ignore purchase because a purchase is running", QVShop::QVSHOP_RET_IGNORED);
        return;
    }
    CPurchaseRunnable_GooglePlay::Ptr p = CPurchaseRunnable_GooglePlay::Create(productId, handler);
    if (p)
        p->SelfStart();
}

void CQVShop_AndroidGooglePlay::ResumePurchasedItem(IQVShopPurchaseHandler* handler)
{
    // No user id is demanded here. Without one the purchases are still listed, but
    // VerifyAndConsumePurchase answers QVSHOP_RET_INVALID_PURCHASE for them and nothing is
    // consumed.
    Poco::Mutex::ScopedLock lock(m_operationMutex);
    if (CResumePurchaseRunnable_GooglePlay::IsRunning())
    {
        QV_LOG_DEBUG("ResumePurchase; CResumePurchaseRunnable is running; ignore");
        ReportIgnoredPurchase(handler, "ignore resume because a resume is running", QVShop::QVSHOP_RET_IGNORED);
        return;
    }
    CResumePurchaseRunnable_GooglePlay::Ptr p = CResumePurchaseRunnable_GooglePlay::Create(handler);
    if (p)
        p->SelfStart();
}

void CQVShop_AndroidGooglePlay::RestorePurchasedItem(IQVShopPurchaseHandler* /*handler*/)
{
    QV_LOG_DEBUG("RestorePurchasedItem");
}

void CQVShop_AndroidGooglePlay::UnregisterDelegate(IQVShopHandler* handler)
{
    QV_LOG_DEBUG("UnregisterDelegate");
    CListProductRunnable_GooglePlay::UnregisterDelegate(handler);
}

void CQVShop_AndroidGooglePlay::UnregisterDelegate(IQVShopPurchaseHandler* handler)
{
    QV_LOG_DEBUG("UnregisterDelegate");
    CPurchaseRunnable_GooglePlay::UnregisterDelegate(handler);
}

void CQVShop_AndroidGooglePlay::SetToken(const std::string& token) { CQVShopServerApiUtils::SetToken(token); }
void CQVShop_AndroidGooglePlay::SetMode(int mode) { CQVShopServerApiUtils::SetMode(mode); }
void CQVShop_AndroidGooglePlay::SetOpenUdid(const std::string& v) { CQVShopServerApiUtils::SetOpenUdid(v); }
void CQVShop_AndroidGooglePlay::SetCurCode(const std::string& v) { CQVShopServerApiUtils::SetCurCode(v); }
void CQVShop_AndroidGooglePlay::SetGetInfo(const std::string& v) { CQVShopServerApiUtils::SetGetInfo(v); }
void CQVShop_AndroidGooglePlay::SetUserAgent(const std::string& v) { CQVShopServerApiUtils::SetUserAgent(v); }

void CQVShop_AndroidGooglePlay::SetUserId(const std::string& userId)
{
    // The id is kept twice: one copy goes to the server utilities, the other is what GetUserId and
    // the checks before purchase and settlement read.
    CQVShopServerApiUtils::SetUserId(userId);
    std::lock_guard<std::mutex> l(m_stateMutex);
    m_strUserId = userId;
}

std::string CQVShop_AndroidGooglePlay::GetToken() { return CQVShopServerApiUtils::GetToken(); }
int CQVShop_AndroidGooglePlay::GetMode() { return CQVShopServerApiUtils::GetMode(); }
std::string CQVShop_AndroidGooglePlay::GetOpenUdid() { return CQVShopServerApiUtils::GetOpenUdid(); }
std::string CQVShop_AndroidGooglePlay::GetCurCode() { return CQVShopServerApiUtils::GetCurCode(); }
std::string CQVShop_AndroidGooglePlay::GetGetInfo() { return CQVShopServerApiUtils::GetGetInfo(); }
std::string CQVShop_AndroidGooglePlay::GetUserAgent() { return CQVShopServerApiUtils::GetUserAgent(); }

std::string CQVShop_AndroidGooglePlay::GetUserId()
{
    std::lock_guard<std::mutex> l(m_stateMutex);
    return m_strUserId;
}

int CQVShop_AndroidGooglePlay::VerifyPurchase(const std::string& purchaseData, const std::string& signature)
{
    if (purchaseData.empty() || signature.empty())
        return QVShop::QVSHOP_RET_INVALID_PURCHASE;
    return CQVShopServerApiUtils().Verify_GooglePlay(purchaseData, signature);
}

// Blocks the calling thread until the store answers or the time is up. Must not run on the thread
// that delivers OnConsumeFinished, which would then be unable to bring the answer.
int CQVShop_AndroidGooglePlay::ConsumePurchase(const std::string& purchaseData)
{
    int result = 0;
    bool answered = false;
    {
        // Held from before the request until the first wait, which releases it. An answer from
        // another thread can therefore be recorded only once this thread is waiting, and its
        // wake-up is not missed.
        Poco::Mutex::ScopedLock lock(m_consumeMutex);
        // A stale answer for the same data (an earlier consume's) must not end this wait.
        m_consumeAnswers.erase(purchaseData);
        CQVShopGooglePlayCpp2Java::Consume(purchaseData);
        Poco::Timestamp start;
        // Poco counts in microseconds and the timeout is in milliseconds: 30000 ms would become
        // 30000000.
        const Poco::Timestamp::TimeDiff budget =
            static_cast<Poco::Timestamp::TimeDiff>(CQVShopBaseRunnable::GetAnswerTimeout()) * 1000;
        while (true)
        {
            // The answer is looked for before the time is checked, so one that arrives just as the
            // budget runs out still counts.
            auto it = m_consumeAnswers.find(purchaseData);
            if (it != m_consumeAnswers.end())
            {
                result = it->second;
                m_consumeAnswers.erase(it);
                answered = true;
                break;
            }
            // Worked out anew on each pass, so that wake-ups for other purchases do not lengthen
            // the total wait.
            const Poco::Timestamp::TimeDiff left = budget - start.elapsed();
            if (left <= 0)
                break;
            // The added 1 rounds up: with 400 microseconds left the division gives 0, and the wait
            // is 1 ms instead of a busy loop.
            if (m_consumeCondition.tryWait(m_consumeMutex, static_cast<long>(left / 1000) + 1) &&
                m_consumeAnswers.find(purchaseData) == m_consumeAnswers.end())
                QV_LOG_DEBUG("ConsumePurchase strPurchaseData does not match");
        }
    }
    if (!answered)
    {
        QV_LOG_ERROR("ConsumePurchase error; the store did not answer in time");
        return QVShop::QVSHOP_RET_SERVER_REQUEST_FAILED;
    }
    // Results of 1 and above are all reported as 1, which is the value callers compare with.
    if (result >= 1)
    {
        QV_LOG_DEBUG("ConsumePurchase success");
        return 1;
    }
    QV_LOG_DEBUG("ConsumePurchase error");
    return QVShop::QVSHOP_RET_SERVER_REQUEST_FAILED;
}

void CQVShop_AndroidGooglePlay::OnConsumeFinished(int resultCode, const std::string& purchaseData)
{
    Poco::Mutex::ScopedLock lock(m_consumeMutex);
    m_strConsumedPurchaseData = purchaseData;
    m_iConsumeResult = resultCode;
    // Kept per purchase data, not as one latest answer, so that threads consuming different
    // purchases cannot take or overwrite each other's result.
    m_consumeAnswers.emplace(purchaseData, resultCode);
    // Answers nobody waits for (late ones) must not pile up.
    while (m_consumeAnswers.size() > 64)
        m_consumeAnswers.erase(m_consumeAnswers.begin());
    // All waiters share this condition. Waking just one could pick a thread that waits for another
    // purchase and leave the right one asleep.
    m_consumeCondition.broadcast();
}

int CQVShop_AndroidGooglePlay::VerifyAndConsumePurchase(const std::string& purchaseData, const std::string& signature)
{
    if (GetUserId().empty())
        return QVShop::QVSHOP_RET_INVALID_PURCHASE;
    // This record outlives its map entry: waiting callers hold their own shared pointer to it and
    // read the result after the entry is erased.
    std::shared_ptr<Settlement> mine(new Settlement());
    {
        std::unique_lock<std::mutex> l(m_settleMutex);
        // A purchase consumed earlier by this object is reported as done without asking the server
        // or the store again. The set lives in memory only, so it starts empty with a new shop
        // object.
        if (m_settled.count(purchaseData))
        {
            QV_LOG_DEBUG("VerifyAndConsumePurchase; already settled here");
            return QVShop::QVSHOP_RET_OK;
        }
        auto it = m_inSettlement.find(purchaseData);
        if (it != m_inSettlement.end())
        {
            // A resume and a purchase of the same item: the second shares the first's outcome.
            std::shared_ptr<Settlement> other = it->second;
            // The owner may need a server call plus a consume wait, so the limit is generous: with
            // an answer timeout of 60000 ms it is 2 * 60000 + 300000 = 420000 ms. On expiry only
            // this caller gives up; the owner carries on.
            const long budget = 2 * CQVShopBaseRunnable::GetAnswerTimeout() + 300000L;
            if (!m_settleCv.wait_for(l, std::chrono::milliseconds(budget), [&] { return other->done; }))
                return QVShop::QVSHOP_RET_SERVER_REQUEST_FAILED;
            return other->result;
        }
        // From here on this caller owns the settlement. The lock is released before the slow work
        // so that other purchases can be settled in parallel.
        m_inSettlement[purchaseData] = mine;
    }
    int r = QVShop::QVSHOP_RET_SERVER_REQUEST_FAILED;
    // An exception must not skip the block below, or the entry would stay in the map and later
    // callers would wait for an outcome that never comes. It counts as a failed request instead.
    try
    {
        r = VerifyAndConsumeOnce(purchaseData, signature);
    }
    catch (...)
    {
        QV_LOG_ERROR("VerifyAndConsumePurchase; threw");
    }
    // The settled mark, the outcome and the removal change under one lock. A newcomer thus sees
    // either the running settlement or its final state, not a gap in which it would consume the
    // item again.
    std::lock_guard<std::mutex> l(m_settleMutex);
    // Other outcomes are not remembered, so a later resume may try the same purchase again.
    if (r == QVShop::QVSHOP_RET_OK)
        m_settled.insert(purchaseData);
    mine->result = r;
    mine->done = true;
    m_inSettlement.erase(purchaseData);
    m_settleCv.notify_all();
    return r;
}

// Decides from the verify result whether to consume. OK and final refusals are both consumed,
// while a retry-later result leaves the purchase alone. The return value tells both steps apart: a
// rejected purchase gives QVSHOP_RET_REJECTED when consumed and QVSHOP_RET_REJECTED_SETTLE_FAILED
// when not.
int CQVShop_AndroidGooglePlay::VerifyAndConsumeOnce(const std::string& purchaseData, const std::string& signature)
{
    const int v = VerifyPurchase(purchaseData, signature);
    QV_LOG_DEBUG("VerifyAndConsumePurchase; verify=%d", v);
    // The test switch acts after verification and before consumption, so the purchase stays
    // unconsumed in the store.
    if (CPurchaseRunnable_GooglePlay::GetIsTestingPostErrorCase())
        return QVShop::QVSHOP_RET_SERVER_REQUEST_FAILED;
    if (v == QVShop::QVSHOP_RET_OK)
        return ConsumePurchase(purchaseData) < 1 ? QVShop::QVSHOP_RET_SETTLE_FAILED : QVShop::QVSHOP_RET_OK;
    if (QVShop::IsRetryLater(v))
        return v; // stays paid and unsettled in the store; the next resume lists it again
    // A purchase refused for good is consumed as well, since the store would otherwise list it
    // again at every resume.
    if (ConsumePurchase(purchaseData) < 1)
        return v == QVShop::QVSHOP_RET_REJECTED ? QVShop::QVSHOP_RET_REJECTED_SETTLE_FAILED
                                                : QVShop::QVSHOP_RET_VERIFY_FAILED_SETTLE_FAILED;
    return v;
}

void CQVShop_AndroidGooglePlay::NoteTimedOutPurchase()
{
    // Each count entitles one later answer to be settled by OnUnclaimedPurchase.
    std::lock_guard<std::mutex> l(m_stateMutex);
    ++m_iTimedOutPurchases;
}

void CQVShop_AndroidGooglePlay::OnUnclaimedPurchase(int resultCode, const std::string& purchaseData,
                                                    const std::string& signature)
{
    {
        std::lock_guard<std::mutex> l(m_stateMutex);
        // With one timed-out purchase and two late answers, the first lowers the count from 1 to 0
        // and goes on, and the second is dropped here.
        if (m_iTimedOutPurchases == 0)
        {
            QV_LOG_DEBUG("OnPurchaseFinished; no purchase waits for this answer; dropped; result=%d", resultCode);
            return;
        }
        // Used up before the result is looked at, because a late cancel also ends the purchase
        // that timed out.
        --m_iTimedOutPurchases;
    }
    if (resultCode != 1)
    {
        QV_LOG_DEBUG("OnPurchaseFinished; late answer, not paid; result=%d", resultCode);
        return;
    }
    QV_LOG_INFO("OnPurchaseFinished; late paid answer; settling it");
    // Run in the background because settling blocks until OnConsumeFinished is called, and this
    // method itself is called from Java. The strings are captured by value as the references end
    // with this call.
    CQVShopBackgroundWork::Run("late purchase", [this, purchaseData, signature] {
        const int r = VerifyAndConsumePurchase(purchaseData, signature);
        QV_LOG_INFO("OnPurchaseFinished; late purchase settled with %d", r);
    });
}

} // namespace QVFramework
