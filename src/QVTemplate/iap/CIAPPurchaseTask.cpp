/*
 * Buys one product through the shop and turns the answer, or the lack of one, into a single
 * result. Run hands the shop a CPurchaseAnswerLink and waits; the link forwards the answer to
 * OnTransactionSuccess or OnTransactionFail, which store the result, call Report and wake Run
 * through Finish. Run detaches the link before it returns, so a sale answered after that is
 * settled by the link itself, from its own copy of the product id. m_mutex guards the result code,
 * the message and the two flags that the worker and the shop's callbacks share.
 */
#include "QVTemplate/iap/CIAPPurchaseTask.h"

#include "QVFramework/shop/CQVShopFactory.h"
#include "QVFramework/shop/IQVShop.h"
#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/iap/CIAPManager.h"
#include "QVTemplate/iap/CShopTaskLink.h"
#include "QVTemplate/iap/CShopWaitClock.h"
#include "QVTemplate/iap/CUpdateIAPProductListTask.h"
#include "QVTemplate/manager/CGAManager.h"
#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/manager/CMessageManager.h"
#include "QVTemplate/server/api/CUserAPI.h"
#include "QVTemplate/storage/store/CCoreManagerGroup.h"
#include "QVTemplate/storage/model/shop/CIAPProductInfo.h"
#include "QVTemplate/task/CTaskManager.h"
#include "app/Config.h"

#include <Poco/Timestamp.h>

#include <iostream>

namespace QVTemplate { namespace iap {

namespace {

// The handler's registration as the request is made; one not registered then (0) is told nothing.
unsigned long long RegistrationOf(const Poco::SharedPtr<storage::CCoreManagerGroup>& group,
                                  task::IIAPTaskHandler* handler)
{
    if (!handler || !group || !group->GetMessageManager())
        return 0;
    return group->GetMessageManager()->GetIAPHandlerRegistration(handler);
}

// Given to CBaseTask on construction and again with the completion message, so both name the same
// operation.
const int eOP_IAP_PURCHASE_TASK = 35;
// The result the purchase screens treat as "nothing to show".
const int kIgnoredResult = -50000;
// Must stay distinct from the final results: 0 for a sale, -1 for a failure or timeout,
// kIgnoredResult for an ignored one.
const int kPending = 1;

// How many times the account is read after a sale before the screens are told.
const int kAccountReads = 2;

// The reply is read straight after Post; no reply data and a reply without success both count as a
// failed read.
bool ReadAccount(const Poco::SharedPtr<storage::CCoreManagerGroup>& group)
{
    server::CQVServerCommunicatorPtr refresh = group->GetUserAPI()->UpdateUserInfo(0, false);
    refresh->Post();
    return !refresh->GetServerData().isNull() && refresh->GetServerData()->GetSuc();
}

// The signed-in user is refreshed after a sale and, when that works, the sale goes to analytics.
// The server has paid the sale, so a failed read is made again: the screens refreshed on the
// report show the server's figures. Returns whether the refresh worked.
bool RefreshUserAndRecordSale(const Poco::SharedPtr<storage::CCoreManagerGroup>& group, const std::string& productId)
{
    bool read = false;
    // With kAccountReads at 2, a first read that works ends the loop after one request; a failed
    // one is repeated at once, without a pause, and two failures return false before anything goes
    // to analytics.
    for (int attempt = 1; attempt <= kAccountReads && !read; ++attempt)
    {
        read = ReadAccount(group);
        if (!read)
            QV_LOG_INFO("CIAPPurchaseTask: the account read after a sale failed (attempt %d of %d)", attempt,
                        kAccountReads);
    }
    if (!read)
        return false;
    QV_LOG_DEBUG("Get user info success........");
    QV_LOG_DEBUG("SendTransaction START");
    Poco::SharedPtr<iap::CIAPManager> manager = group->GetIAPManager();
    Poco::SharedPtr<storage::CIAPProductInfo> info = manager ? manager->GetIAPProductInfo()
                                                             : Poco::SharedPtr<storage::CIAPProductInfo>();
    // Stays null when there is no manager, no product info or no entry for the id. The sale then
    // misses analytics, but the function still returns true, because its result speaks for the
    // account read alone.
    Poco::SharedPtr<storage::CIAPProduct> product;
    if (!info.isNull())
    {
        auto found = info->GetProductMap()->find(productId);
        if (found != info->GetProductMap()->end())
            product = found->second;
    }
    if (!product.isNull())
    {
        Poco::Timestamp stamp;
        const std::string elapsed = std::to_string(stamp.elapsed());
        if (auto ga = group->GetGAManager())
            ga->SendTransaction(elapsed, productId, product->GetName(), std::to_string(product->GetType()), 1000000LL,
                                1LL);
    }
    else
    {
        QV_LOG_DEBUG("Product not found");
    }
    QV_LOG_DEBUG("SendTransaction END");
    return true;
}

// The product list and the shop's login are refreshed after each sale.
void RefreshProductList(const Poco::SharedPtr<storage::CCoreManagerGroup>& group, QVFramework::IQVShop* shop)
{
    // The null handler gives the list task registration 0, so this refresh runs in the background
    // and reports to no screen.
    Poco::AutoPtr<CUpdateIAPProductListTask> list(
        new CUpdateIAPProductListTask(task::CAbstractTask::GenerateTaskId(), group, nullptr, shop));
    // The true makes the new pointer take a reference of its own; without it, `list` and the
    // queued pointer would both release the same one.
    group->GetTaskManager()->AddTask(task::CAbstractTaskPtr(list.get(), true));
}

// An answer while the task listens goes to the task; a later one finishes the sale through the
// store manager, without telling anyone again.
class CPurchaseAnswerLink final : public QVFramework::IQVShopPurchaseHandler,
                                  public CShopTaskLink<CPurchaseAnswerLink, CIAPPurchaseTask>
{
public:
    CPurchaseAnswerLink(CIAPPurchaseTask* task, const std::string& productId, QVFramework::IQVShop* shop,
                        std::weak_ptr<CIAPManager::CLateSaleDesk> desk)
        : CShopTaskLink(task), m_strProductId(productId), m_pShop(shop), m_desk(std::move(desk))
    {
    }

    // Not a final answer, so the link keeps the shop's reference: the success or failure still to
    // come needs it.
    void OnTransactionBuying() override
    {
        ToTask([](CIAPPurchaseTask& task) { task.OnTransactionBuying(); });
    }
    void OnTransactionSuccess() override { Answer(true, nullptr, QVFramework::QVShop::QVSHOP_RET_OK); }
    void OnTransactionFail(const char* reason, QVFramework::QVShop::EQVShopRetCode code) override
    {
        Answer(false, reason, code);
    }

private:
    void Answer(bool paid, const char* reason, QVFramework::QVShop::EQVShopRetCode code)
    {
        // ToTask runs the lambda before it returns, so capturing by reference is fine. Whether the
        // task still listens is decided under the link's lock, so an answer goes either to the
        // task or to SettleLate, not to both.
        const bool heard = ToTask([&](CIAPPurchaseTask& task) {
            if (paid)
                task.OnTransactionSuccess();
            else
                task.OnTransactionFail(reason, code);
        });
        if (!heard)
            SettleLate(paid, code);
        Release(); // the shop answers a purchase once; this is the link's last act for it
    }

    void SettleLate(bool paid, QVFramework::QVShop::EQVShopRetCode code)
    {
        // A late failure changed nothing on the account, and the caller has already been told of a
        // failure, so logging is enough.
        if (!paid)
        {
            QV_LOG_DEBUG("CIAPPurchaseTask: the shop failed the purchase after its wait; code=%d", static_cast<int>(code));
            return;
        }
        QV_LOG_DEBUG("CIAPPurchaseTask: the shop settled the purchase after its wait");
        // The link holds the desk weakly and so does not keep it alive; lock() secures it for this
        // call. An expired desk, or the empty pointer Run passes when there is no manager, ends in
        // the error below.
        std::shared_ptr<CIAPManager::CLateSaleDesk> desk = m_desk.lock();
        Poco::SharedPtr<storage::CCoreManagerGroup> group = desk ? desk->Group()
                                                                 : Poco::SharedPtr<storage::CCoreManagerGroup>();
        if (group.isNull() || !group->GetUserAPI())
        {
            QV_LOG_ERROR("CIAPPurchaseTask: a late sale found no store manager; the user is refreshed later");
            return;
        }
        // An exception let through here would unwind into the shop's callback and skip the Release
        // in Answer, leaving the link undeleted.
        try
        {
            if (RefreshUserAndRecordSale(group, m_strProductId))
                RefreshProductList(group, m_pShop);
        }
        catch (const std::exception& e)
        {
            QV_LOG_ERROR("CIAPPurchaseTask: finishing a late sale threw %s", e.what());
        }
    }

    // A copy, because the task and its string may be gone when a late answer arrives.
    const std::string m_strProductId;
    QVFramework::IQVShop* const m_pShop;
    const std::weak_ptr<CIAPManager::CLateSaleDesk> m_desk;
};

} // namespace

// CBaseTask gets a null handler because the purchase handler has another type and is told through
// Report. The clock is picked here, so a clock installed later does not affect this task.
CIAPPurchaseTask::CIAPPurchaseTask(const long long& taskId, const Poco::SharedPtr<storage::CCoreManagerGroup>& group,
                                   task::IIAPTaskHandler* handler, const std::string& productId,
                                   QVFramework::IQVShop* shop, long waitMs)
    : CBaseTask(taskId, group, eOP_IAP_PURCHASE_TASK, nullptr),
      m_strProductId(productId),
      m_pShop(shop ? shop
                   : QVFramework::CQVShopFactory::GetInstance(
                         static_cast<QVFramework::CQVShopFactory::EQVShop>(Config::s_eQVShop))),
      m_pIAPHandler(handler),
      m_ullIAPHandlerRegistration(RegistrationOf(group, handler)),
      m_iResultCode(kPending),
      m_bAnswered(false),
      m_bReported(false),
      m_lWaitMs(waitMs),
      m_spClock(CShopWaitClock::Current())
{
}

CIAPPurchaseTask::~CIAPPurchaseTask() {}

int CIAPPurchaseTask::Run()
{
    CPurchaseAnswerLink* link = nullptr;
    bool answered = false;
    {
        // Held from the request into the wait, as the clock's Wait requires. Poco::Mutex is
        // recursive, so a shop that answers inside PurchaseItem on this thread can still enter
        // Finish; Wait then finds m_bAnswered set and returns at once.
        Poco::Mutex::ScopedLock lock(m_mutex);
        // An empty id does not end the run. The placeholder is set before the link copies the id,
        // so shop, link and product lookup all use the same text.
        if (m_strProductId.empty())
        {
            QV_LOG_ERROR("CIAPPurchaseTask::Run; product_id is empty");
            m_strProductId = "empty_product_id";
        }
        Poco::SharedPtr<CIAPManager> manager = m_spCoreManagerGroup->GetIAPManager();
        link = new CPurchaseAnswerLink(this, m_strProductId, m_pShop,
                                       manager ? manager->GetLateSaleDesk() : std::weak_ptr<CIAPManager::CLateSaleDesk>());
        m_pShop->PurchaseItem(m_strProductId, link);
        answered = m_spClock->Wait(m_condition, m_mutex, m_lWaitMs, [this] { return m_bAnswered; });
    }
    // Blocks while an answer is being forwarded, since ToTask keeps the link's lock for the whole
    // callback. After it returns, m_bAnswered can no longer change.
    link->Detach();
    if (!answered)
    {
        // Suppose the default 300000 ms run out while OnTransactionSuccess is still reading the
        // account: Wait returned false, Detach then waited for Finish, and this second look finds
        // true, so no timeout is reported over a paid sale.
        Poco::Mutex::ScopedLock lock(m_mutex);
        answered = m_bAnswered; // an answer that came while the link was let go
    }
    if (!answered)
    {
        // The shop has not answered: the caller hears of a failure now; a late answer is still
        // settled (user and product list refreshed) but not reported again.
        QV_LOG_ERROR("CIAPPurchaseTask::Run; no answer from the shop in time");
        {
            // Stored before Report, so a handler that asks the task for its result finds -1 and a
            // message, not the pending 1.
            Poco::Mutex::ScopedLock lock(m_mutex);
            if (m_strErrMsg.empty())
                m_strErrMsg = "The store did not answer in time.";
            m_iResultCode = -1;
        }
        Report(-1);
    }
    return GetResultCode();
}

bool CIAPPurchaseTask::Report(int code)
{
    {
        // Testing and setting the flag under one lock lets a single caller through. This lock is
        // given up before the message manager is called, so handler code does not run inside it.
        Poco::Mutex::ScopedLock lock(m_mutex);
        if (m_bReported)
            return false;
        m_bReported = true;
    }
    Poco::SharedPtr<manager::CMessageManager> messages = m_spCoreManagerGroup->GetMessageManager();
    if (messages)
    {
        // CAbstractTaskPtr(this) takes over a reference without adding one; this call supplies it.
        // Without it, the pointer's release would use up a reference that belongs to someone else.
        duplicate();
        messages->OnIAPTaskCompleted(m_pIAPHandler, m_ullIAPHandlerRegistration, code, eOP_IAP_PURCHASE_TASK,
                                     task::CAbstractTaskPtr(this));
    }
    return true;
}

void CIAPPurchaseTask::Finish()
{
    // The waiter holds this mutex from testing the flag until it sleeps, so a change made under it
    // cannot slip between the two and lose the signal.
    Poco::Mutex::ScopedLock lock(m_mutex);
    m_bAnswered = true;
    m_condition.signal();
}

// Leaves m_bAnswered alone: the wait goes on, and its time is not extended.
void CIAPPurchaseTask::OnTransactionBuying() {}

void CIAPPurchaseTask::OnTransactionFail(const char* reason, QVFramework::QVShop::EQVShopRetCode code)
{
    const std::string message = reason ? reason : "";
    std::cout << "CIAPPurchaseTask::OnTransactionFail. errorMsg = " << message << " Code = " << static_cast<int>(code)
              << std::endl;
    QV_LOG_DEBUG("CIAPPurchaseTask::OnTransactionFail");
    // QVSHOP_RET_IGNORED becomes -50000, which the screens pass over; any other code becomes -1.
    const int result = code == QVFramework::QVShop::QVSHOP_RET_IGNORED ? kIgnoredResult : -1;
    {
        Poco::Mutex::ScopedLock lock(m_mutex);
        // Once a result has been reported it stays as told, so GetResultCode and the handler
        // agree.
        if (!m_bReported)
        {
            m_iResultCode = result;
            m_strErrMsg = message;
        }
    }
    Report(result);
    Finish();
}

void CIAPPurchaseTask::OnTransactionSuccess()
{
    QV_LOG_DEBUG("CIAPPurchaseTask::OnTransactionSuccess");
    {
        // The result is 0 before the account is read: the sale stands even if both reads fail.
        Poco::Mutex::ScopedLock lock(m_mutex);
        if (!m_bReported)
            m_iResultCode = 0;
    }
    const bool refreshed = RefreshUserAndRecordSale(m_spCoreManagerGroup, m_strProductId);
    // Comes after the account read, so screens that redraw on it find the new figures, and runs
    // whether or not that read worked.
    Report(0);
    if (refreshed)
        RefreshProductList(m_spCoreManagerGroup, m_pShop);
    // Last, so that Run does not wake and end the task while the steps above still use its
    // members.
    Finish();
}

// Returns a copy made under the lock, as a callback may be writing the message. The non-const
// overload is a separate virtual with the same body, so change both together.
std::string CIAPPurchaseTask::GetErrMsg() const
{
    Poco::Mutex::ScopedLock lock(m_mutex);
    return m_strErrMsg;
}

std::string CIAPPurchaseTask::GetErrMsg()
{
    Poco::Mutex::ScopedLock lock(m_mutex);
    return m_strErrMsg;
}

int CIAPPurchaseTask::GetResultCode() const
{
    Poco::Mutex::ScopedLock lock(m_mutex);
    return m_iResultCode;
}

}} // namespace QVTemplate::iap
