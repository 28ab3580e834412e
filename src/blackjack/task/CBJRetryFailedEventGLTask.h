#pragma once

#include "blackjack/transaction/CBJTransSchedulerHelper.h"
#include "blackjack/transaction/IBJTransactionSchedulerBase.h"
#include "QVTemplate/task/dispatch/IGLTask.h"

#include <Poco/SharedPtr.h>

namespace blackjack {
namespace task {

// A scheduler's retries are used up; told to the listener on the render thread.
class CBJRetryFailedEventGLTask : public QVTemplate::task::IGLTask
{
public:
    CBJRetryFailedEventGLTask(Poco::SharedPtr<transaction::CBJTransSchedulerHelper> transHelper,
                              transaction::IBJTransactionSchedulerBase* scheduler);
    ~CBJRetryFailedEventGLTask() override;
    void Run() override;

private:
    Poco::SharedPtr<transaction::CBJTransSchedulerHelper> m_spTransHelper;
    transaction::IBJTransactionSchedulerBase* m_pScheduler;
};

} // namespace task
} // namespace blackjack
