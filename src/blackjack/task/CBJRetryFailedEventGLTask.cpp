/*
 * Passes a scheduler's listener and transaction manager to the helper's retry-failed event, and
 * drops the scheduler reference when the task is destroyed.
 */
#include "blackjack/task/CBJRetryFailedEventGLTask.h"

#include "QVFramework/logging/QVLoggerUtil.h"

namespace blackjack {
namespace task {

CBJRetryFailedEventGLTask::CBJRetryFailedEventGLTask(Poco::SharedPtr<transaction::CBJTransSchedulerHelper> transHelper,
                                                     transaction::IBJTransactionSchedulerBase* scheduler)
    : m_spTransHelper(transHelper), m_pScheduler(scheduler)
{
}

// The constructor takes no reference of its own, so the creator must hand one over. Releasing
// here, not in Run, gives it back even if the task never runs.
CBJRetryFailedEventGLTask::~CBJRetryFailedEventGLTask()
{
    if (m_pScheduler)
        m_pScheduler->release();
}

void CBJRetryFailedEventGLTask::Run()
{
    QV_LOG_DEBUG("CBJRetryFailedEventGLTask::Run BEGIN");
    if (m_spTransHelper.isNull())
    {
        QV_LOG_DEBUG("CBJRetryFailedEventGLTask::Run !m_spTransHelper");
        return;
    }
    if (m_pScheduler)
        m_spTransHelper->FireRetryFailedEvent(m_pScheduler->GetListener(), m_pScheduler->GetTranManager());
    QV_LOG_DEBUG("CBJRetryFailedEventGLTask::Run END");
}

} // namespace task
} // namespace blackjack
