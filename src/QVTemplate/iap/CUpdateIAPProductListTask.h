#pragma once
#include "QVFramework/shop/IQVShopHandler.h"
#include "QVTemplate/task/CBaseTask.h"

#include <Poco/Condition.h>
#include <Poco/Mutex.h>

#include <memory>

namespace QVFramework { class IQVShop; }
namespace QVTemplate { namespace iap { class CShopWaitClock; } }
namespace QVTemplate { namespace storage { class CIAPProductInfo; } }
namespace QVTemplate { namespace task { class IIAPTaskHandler; } }

namespace QVTemplate { namespace iap {

// Refreshes the shop's product list and stores it in the store manager, whatever the outcome.
class CUpdateIAPProductListTask : public task::CBaseTask, public QVFramework::IQVShopHandler
{
public:
    static const long kShopWaitMs = 2 * 60 * 1000;

    CUpdateIAPProductListTask(const long long& taskId, const Poco::SharedPtr<storage::CCoreManagerGroup>& group,
                              task::IIAPTaskHandler* handler, QVFramework::IQVShop* shop = nullptr,
                              long waitMs = kShopWaitMs);
    ~CUpdateIAPProductListTask() override;

    int Run() override;
    void OnSuccess() override;
    void OnFail(const char* reason, int code) override;

private:
    QVFramework::IQVShop* m_pShop;
    task::IIAPTaskHandler* m_pIAPHandler;
    // The handler's registration when the task was made; the result is for it alone.
    const unsigned long long m_ullIAPHandlerRegistration;
    Poco::Mutex m_mutex;
    Poco::Condition m_condition;
    bool m_bAnswered;
    bool m_bWaiting;
    Poco::SharedPtr<storage::CIAPProductInfo> m_spProductInfo;
    long m_lWaitMs;
    std::shared_ptr<CShopWaitClock> m_spClock;
};

}} // namespace QVTemplate::iap
