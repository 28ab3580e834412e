#pragma once
#include "QVFramework/shop/IQVShopPurchaseHandler.h"
#include "QVTemplate/task/CBaseTask.h"

#include <Poco/Condition.h>
#include <Poco/Mutex.h>

#include <string>

namespace QVFramework { class IQVShop; }
namespace QVTemplate { namespace task { class IIAPTaskHandler; } }

namespace QVTemplate { namespace iap {

// One purchase through the shop. The worker waits (bounded) for the shop's answer; the task
// keeps itself alive until the shop has answered, and the handler is told exactly once.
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
    mutable Poco::Mutex m_mutex;
    Poco::Condition m_condition;
    std::string m_strErrMsg;
    int m_iResultCode;
    bool m_bAnswered;
    bool m_bReported;
    long m_lWaitMs;
};

}} // namespace QVTemplate::iap
