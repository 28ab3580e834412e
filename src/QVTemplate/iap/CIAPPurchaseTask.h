#pragma once
#include "QVFramework/shop/IQVShopPurchaseHandler.h"
#include "QVTemplate/task/CBaseTask.h"

#include <Poco/Condition.h>
#include <Poco/Mutex.h>

#include <memory>
#include <string>

namespace QVFramework { class IQVShop; }
namespace QVTemplate { namespace iap { class CShopWaitClock; } }
namespace QVTemplate { namespace task { class IIAPTaskHandler; } }

namespace QVTemplate { namespace iap {

// One purchase through the shop. The worker waits (bounded, by the installed shop wait clock) for
// the shop's answer, and the handler is told exactly once. The shop holds a small link instead of
// the task: a task whose wait passed is freed with its run, and an answer after that is settled
// through the store manager (user, analytics and product list refreshed; nobody told again).
class CIAPPurchaseTask : public task::CBaseTask, public QVFramework::IQVShopPurchaseHandler
{
public:
    // How long the worker waits for the shop before telling the caller the purchase timed out.
    static const long kShopWaitMs = 5 * 60 * 1000;

    CIAPPurchaseTask(const long long& taskId, const Poco::SharedPtr<storage::CCoreManagerGroup>& group,
                     task::IIAPTaskHandler* handler, const std::string& productId,
                     QVFramework::IQVShop* shop = nullptr, long waitMs = kShopWaitMs);
    ~CIAPPurchaseTask() override;

    int Run() override;

    void OnTransactionBuying() override;
    void OnTransactionSuccess() override;
    void OnTransactionFail(const char* reason, QVFramework::QVShop::EQVShopRetCode code) override;
    virtual std::string GetErrMsg() const;
    virtual std::string GetErrMsg();

    // The result the caller was told, or 1 while the shop has not answered.
    int GetResultCode() const;

private:
    // Tells the handler once; later calls do nothing. Returns whether this call told it.
    bool Report(int code);
    void Finish();

    std::string m_strProductId;
    QVFramework::IQVShop* m_pShop;
    task::IIAPTaskHandler* m_pIAPHandler;
    // The handler's registration when the task was made; the result is for it alone.
    const unsigned long long m_ullIAPHandlerRegistration;
    mutable Poco::Mutex m_mutex;
    Poco::Condition m_condition;
    std::string m_strErrMsg;
    int m_iResultCode;
    bool m_bAnswered;
    bool m_bReported;
    long m_lWaitMs;
    std::shared_ptr<CShopWaitClock> m_spClock;
};

}} // namespace QVTemplate::iap
