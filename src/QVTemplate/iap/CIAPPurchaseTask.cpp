#include "QVTemplate/iap/CIAPPurchaseTask.h"

#include "QVFramework/shop/CQVShopFactory.h"
#include "QVFramework/shop/IQVShop.h"
#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/iap/CIAPManager.h"
#include "QVTemplate/iap/CUpdateIAPProductListTask.h"
#include "QVTemplate/manager/CGAManager.h"
#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/manager/CMessageManager.h"
#include "QVTemplate/server/api/CUserAPI.h"
#include "QVTemplate/storage/store/CCoreManagerGroup.h"
#include "QVTemplate/storage/model/shop/CIAPProductInfo.h"
#include "QVTemplate/task/CTaskManager.h"
#include "QVTemplate/task/dispatch/GLDispatcher.h"
#include "QVTemplate/task/dispatch/IGLTask.h"
#include "app/Config.h"

#include <Poco/ScopedUnlock.h>
#include <Poco/Timestamp.h>

#include <iostream>

namespace QVTemplate { namespace iap {

namespace {

const int eOP_IAP_PURCHASE_TASK = 35;
// The result the purchase screens treat as "nothing to show".
const int kIgnoredResult = -50000;
const int kPending = 1;

// Drops the reference the task kept for the shop, on the render thread: never inside the
// shop's own callback.
class CReleaseTaskGLTask : public task::IGLTask
{
public:
    explicit CReleaseTaskGLTask(task::CAbstractTask* adopted) : m_task(adopted) {}
    void Run() override { m_task = nullptr; }

private:
    task::CAbstractTaskPtr m_task;
};

} // namespace

CIAPPurchaseTask::CIAPPurchaseTask(const long long& taskId, const Poco::SharedPtr<storage::CCoreManagerGroup>& group,
                                   task::IIAPTaskHandler* handler, const std::string& productId,
                                   QVFramework::IQVShop* shop, long waitMs)
    : CBaseTask(taskId, group, eOP_IAP_PURCHASE_TASK, nullptr),
      m_strProductId(productId),
      m_pShop(shop ? shop
                   : QVFramework::CQVShopFactory::GetInstance(
                         static_cast<QVFramework::CQVShopFactory::EQVShop>(Config::s_eQVShop))),
      m_pIAPHandler(handler),
      m_iResultCode(kPending),
      m_bAnswered(false),
      m_bReported(false),
      m_lWaitMs(waitMs)
{
}

CIAPPurchaseTask::~CIAPPurchaseTask() {}

int CIAPPurchaseTask::Run()
{
    Poco::Mutex::ScopedLock lock(m_mutex);
    if (m_strProductId.empty())
    {
        QV_LOG_ERROR("CIAPPurchaseTask::Run; product_id is empty");
        m_strProductId = "empty_product_id";
    }
    // The shop holds this task as its handler until it answers.
    duplicate();
    m_pShop->PurchaseItem(m_strProductId, this);
    while (!m_bAnswered)
    {
        if (!m_condition.tryWait(m_mutex, m_lWaitMs))
        {
            // The shop has not answered: the caller hears of a failure now; a late answer is
            // still settled (user and product list refreshed) but not reported again.
            QV_LOG_ERROR("CIAPPurchaseTask::Run; no answer from the shop in time");
            if (m_strErrMsg.empty())
                m_strErrMsg = "The store did not answer in time.";
            m_iResultCode = -1;
            Poco::ScopedUnlock<Poco::Mutex> unlock(m_mutex);
            Report(-1);
            break;
        }
    }
    return m_iResultCode;
}

bool CIAPPurchaseTask::Report(int code)
{
    {
        Poco::Mutex::ScopedLock lock(m_mutex);
        if (m_bReported)
            return false;
        m_bReported = true;
    }
    Poco::SharedPtr<manager::CMessageManager> messages = m_spCoreManagerGroup->GetMessageManager();
    if (messages)
    {
        duplicate();
        messages->OnIAPTaskCompleted(m_pIAPHandler, code, eOP_IAP_PURCHASE_TASK, task::CAbstractTaskPtr(this));
    }
    return true;
}

void CIAPPurchaseTask::Finish()
{
    {
        Poco::Mutex::ScopedLock lock(m_mutex);
        m_bAnswered = true;
        m_condition.signal();
    }
    task::GLDispatcher::sharedGLDispatcher()->AddTask(new CReleaseTaskGLTask(this));
}

void CIAPPurchaseTask::OnTransactionBuying() {}

void CIAPPurchaseTask::OnTransactionFail(const char* reason, QVFramework::QVShop::EQVShopRetCode code)
{
    const std::string message = reason ? reason : "";
    std::cout << "CIAPPurchaseTask::OnTransactionFail. errorMsg = " << message << " Code = " << static_cast<int>(code)
              << std::endl;
    QV_LOG_DEBUG("CIAPPurchaseTask::OnTransactionFail");
    const int result = code == QVFramework::QVShop::QVSHOP_RET_IGNORED ? kIgnoredResult : -1;
    {
        Poco::Mutex::ScopedLock lock(m_mutex);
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
        Poco::Mutex::ScopedLock lock(m_mutex);
        if (!m_bReported)
            m_iResultCode = 0;
    }
    server::CQVServerCommunicatorPtr refresh = m_spCoreManagerGroup->GetUserAPI()->UpdateUserInfo(0, false);
    refresh->Post();
    const bool refreshed = !refresh->GetServerData().isNull() && refresh->GetServerData()->GetSuc();
    if (refreshed)
    {
        QV_LOG_DEBUG("Get user info success........");
        QV_LOG_DEBUG("SendTransaction START");
        Poco::SharedPtr<storage::CIAPProductInfo> info = m_spCoreManagerGroup->GetIAPManager()->GetIAPProductInfo();
        Poco::SharedPtr<storage::CIAPProduct> product;
        if (!info.isNull())
        {
            auto found = info->GetProductMap()->find(m_strProductId);
            if (found != info->GetProductMap()->end())
                product = found->second;
        }
        if (!product.isNull())
        {
            Poco::Timestamp stamp;
            const std::string elapsed = std::to_string(stamp.elapsed());
            if (auto ga = m_spCoreManagerGroup->GetGAManager())
                ga->SendTransaction(elapsed, m_strProductId, product->GetName(), std::to_string(product->GetType()),
                                    1000000LL, 1LL);
        }
        else
        {
            QV_LOG_DEBUG("Product not found");
        }
        QV_LOG_DEBUG("SendTransaction END");
    }
    Report(0);
    if (refreshed)
    {
        Poco::AutoPtr<CUpdateIAPProductListTask> list(new CUpdateIAPProductListTask(
            task::CAbstractTask::GenerateTaskId(), m_spCoreManagerGroup, nullptr, m_pShop));
        m_spCoreManagerGroup->GetTaskManager()->AddTask(task::CAbstractTaskPtr(list.get(), true));
    }
    Finish();
}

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
