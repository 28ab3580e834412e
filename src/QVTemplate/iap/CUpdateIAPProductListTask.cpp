/*
 * Has the shop refresh its product list, then copies the shop's local list into the store manager
 * and gives the shop the current user's id, token and device id. The answer travels from the shop
 * through CShopAnswerLink to OnSuccess or OnFail, which merely end the wait in Run. Success,
 * failure and timeout then take the same path, and the handler is told 0 in each case. m_mutex
 * guards the answer flag between the worker and the shop's callbacks.
 */
#include "QVTemplate/iap/CUpdateIAPProductListTask.h"

#include "QVFramework/shop/CQVProduct.h"
#include "QVFramework/shop/CQVShopFactory.h"
#include "QVFramework/shop/IQVShop.h"
#include "QVFramework/userdefault/IQVUserDefault.h"
#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/iap/CIAPManager.h"
#include "QVTemplate/iap/CShopTaskLink.h"
#include "QVTemplate/iap/CShopWaitClock.h"
#include "QVTemplate/manager/CAccountManager.h"
#include "QVTemplate/manager/CMessageManager.h"
#include "QVTemplate/storage/store/CCoreManagerGroup.h"
#include "QVTemplate/storage/model/shop/CIAPProduct.h"
#include "QVTemplate/storage/model/shop/CIAPProductInfo.h"
#include "QVTemplate/utils/CSystemUtilFactory.h"
#include "app/Config.h"

namespace QVTemplate { namespace iap {

namespace {

// The handler's registration as the request is made; one not registered then (0) is told nothing.
unsigned long long RegistrationOf(const Poco::SharedPtr<storage::CCoreManagerGroup>& group,
                                  task::IIAPTaskHandler* handler)
{
    // A null handler is an ordinary case: the refresh queued after a sale passes none and gets 0.
    if (!handler || !group || !group->GetMessageManager())
        return 0;
    return group->GetMessageManager()->GetIAPHandlerRegistration(handler);
}

const int eOP_UPDATE_IAP_PRODUCT_LIST_TASK = 34;

// A late answer, after the task stopped waiting, goes nowhere.
class CShopAnswerLink final : public QVFramework::IQVShopHandler,
                              public CShopTaskLink<CShopAnswerLink, CUpdateIAPProductListTask>
{
public:
    explicit CShopAnswerLink(CUpdateIAPProductListTask* task) : CShopTaskLink(task) {}
    void OnSuccess() override
    {
        // The task is called under the link's lock, so Detach cannot return in the middle of it.
        // Release may delete the link and therefore has to stay the last statement.
        ToTask([](CUpdateIAPProductListTask& task) { task.OnSuccess(); });
        Release(); // the shop answers once
    }
    void OnFail(const char* reason, int code) override
    {
        ToTask([&](CUpdateIAPProductListTask& task) { task.OnFail(reason, code); });
        Release();
    }
};

} // namespace

// A null shop selects the one set in Config. The handler goes to the message manager at the end of
// Run, not to CBaseTask, and the wait clock is fixed here for the task's whole life.
CUpdateIAPProductListTask::CUpdateIAPProductListTask(const long long& taskId,
                                                     const Poco::SharedPtr<storage::CCoreManagerGroup>& group,
                                                     task::IIAPTaskHandler* handler, QVFramework::IQVShop* shop,
                                                     long waitMs)
    : CBaseTask(taskId, group, eOP_UPDATE_IAP_PRODUCT_LIST_TASK, nullptr),
      m_pShop(shop ? shop
                   : QVFramework::CQVShopFactory::GetInstance(
                         static_cast<QVFramework::CQVShopFactory::EQVShop>(Config::s_eQVShop))),
      m_pIAPHandler(handler),
      m_ullIAPHandlerRegistration(RegistrationOf(group, handler)),
      m_bAnswered(false),
      m_bWaiting(false),
      m_lWaitMs(waitMs),
      m_spClock(CShopWaitClock::Current())
{
}

CUpdateIAPProductListTask::~CUpdateIAPProductListTask() {}

int CUpdateIAPProductListTask::Run()
{
    QV_LOG_DEBUG("CUpdateIAPProductListTask::Run BEGIN");
    CShopAnswerLink* link = new CShopAnswerLink(this);
    {
        // Taken before the request, because Wait expects it held. It is recursive, so an answer
        // given inside the request on this thread gets through, and the wait then ends at once.
        Poco::Mutex::ScopedLock lock(m_mutex);
        m_bWaiting = true;
        m_pShop->RefreshLocalProductListFromServer(link);
        if (!m_spClock->Wait(m_condition, m_mutex, m_lWaitMs, [this] { return m_bAnswered; }))
            QV_LOG_ERROR("CUpdateIAPProductListTask::Run; no answer from the shop in time");
        m_bWaiting = false;
    }
    // Must come before Detach: the task's reference keeps the link alive for this call, whereas
    // after Detach it may already be deleted. The cast passes the handler base, the type the shop
    // was given.
    m_pShop->UnregisterDelegate(static_cast<QVFramework::IQVShopHandler*>(link));
    link->Detach(); // outside the task's lock: an answer under way holds the link's lock, then ours

    QV_LOG(QVFramework::IQVLogger::LOG_LEVEL_WARNING, "CUpdateIAPProductListTask::Run 111");
    // Read however the wait ended; after a failure or timeout this is whatever list the shop holds
    // locally.
    QVFramework::CQVProductListPtr products = m_pShop->GetLocalProductList();
    QV_LOG(QVFramework::IQVLogger::LOG_LEVEL_WARNING, "CUpdateIAPProductListTask::Run 222");
    storage::CIAPProductListPtr list(new storage::CIAPProductList());
    // Null entries are dropped, so three entries with one null give two products. A null list
    // gives an empty one, which still replaces the stored info below.
    if (!products.isNull())
        for (const QVFramework::CQVProductPtr& product : *products)
            if (!product.isNull())
                list->push_back(Poco::SharedPtr<storage::CIAPProduct>(new storage::CIAPProduct(product)));
    QV_LOG(QVFramework::IQVLogger::LOG_LEVEL_WARNING, "CUpdateIAPProductListTask::Run 333");
    m_spProductInfo = new storage::CIAPProductInfo(list);
    QV_LOG(QVFramework::IQVLogger::LOG_LEVEL_WARNING, "CUpdateIAPProductListTask::Run 444");
    m_spCoreManagerGroup->GetIAPManager()->SetIAPProductInfo(m_spProductInfo);
    QV_LOG(QVFramework::IQVLogger::LOG_LEVEL_WARNING, "CUpdateIAPProductListTask::Run 555");

    // Stays 0 without an account manager or a current user, and the shop is then given the user id
    // "0".
    long long pid = 0;
    if (auto account = m_spCoreManagerGroup->GetAccountManager())
        if (auto user = account->GetCurrentUserCopy())
            pid = user->GetPid();
    QV_LOG(QVFramework::IQVLogger::LOG_LEVEL_WARNING, "CUpdateIAPProductListTask::Run 666");
    std::string token;
    m_spCoreManagerGroup->GetUserDefault()->GetString(QVFramework::eUSERDEFAULT_TOKEN, token);
    m_pShop->SetUserId(std::to_string(pid));
    m_pShop->SetToken(token);
    m_pShop->SetOpenUdid(utils::CSystemUtilFactory::GetSystemUtils()->GetOpenUDID());

    // Adds the reference that the pointer built from `this` will release; without it, that release
    // would take one the task's other holders rely on.
    duplicate();
    // Sent after the list is stored and the shop has its login, so a handler reacting to it finds
    // both in place.
    m_spCoreManagerGroup->GetMessageManager()->OnIAPTaskCompleted(m_pIAPHandler, m_ullIAPHandlerRegistration, 0,
                                                                  eOP_UPDATE_IAP_PRODUCT_LIST_TASK,
                                                                  task::CAbstractTaskPtr(this));
    QV_LOG_DEBUG("CUpdateIAPProductListTask::Run END");
    return 0;
}

void CUpdateIAPProductListTask::OnSuccess()
{
    QV_LOG_DEBUG("CUpdateIAPProductListTask::OnSuccess");
    {
        // The flag changes under the mutex the waiter holds while testing it, so the signal cannot
        // fall between its test and its sleep.
        Poco::Mutex::ScopedLock lock(m_mutex);
        m_bAnswered = true;
        m_condition.signal();
    }
}

// Reason and code are dropped: a failure ends the wait just as a success does, and Run carries on
// with the local list.
void CUpdateIAPProductListTask::OnFail(const char*, int)
{
    QV_LOG_DEBUG("CUpdateIAPProductListTask::OnFail");
    {
        Poco::Mutex::ScopedLock lock(m_mutex);
        m_bAnswered = true;
        m_condition.signal();
    }
}

}} // namespace QVTemplate::iap
