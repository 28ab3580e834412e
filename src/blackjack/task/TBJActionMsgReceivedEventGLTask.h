/*
 * Delivers a list of transactions to the listener of a scheduler when the task is run. The
 * constructor stores the helper, the scheduler and the list; Run fires the event through the
 * helper and then clears the scheduler's queued flag. The scheduler is a raw counted pointer, so
 * its lifetime depends on the constructor and destructor being matched with the caller's
 * reference.
 */
#pragma once

#include "blackjack/transaction/CBJTransSchedulerHelper.h"
#include "blackjack/transaction/IBJTransactionSchedulerBase.h"
#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/task/dispatch/IGLTask.h"

#include <Poco/AutoPtr.h>
#include <Poco/SharedPtr.h>

#include <vector>

namespace blackjack {
namespace task {

// One released run, carried to the render thread. Holds a reference to its scheduler, given
// back when the task goes (whether or not it ran).
template <class T> class TBJActionMsgReceivedEventGLTask : public QVTemplate::task::IGLTask
{
public:
    typedef std::vector<Poco::AutoPtr<T>> TranList;

    // Does not add a reference to the scheduler: the caller must have taken one for this task,
    // since the destructor gives one back. The list is copied, so its AutoPtrs keep the
    // transactions alive until the task is gone, whatever the caller does with its own list.
    TBJActionMsgReceivedEventGLTask(Poco::SharedPtr<transaction::CBJTransSchedulerHelper> transHelper,
                                    transaction::IBJTransactionSchedulerBase* scheduler, const TranList& run,
                                    bool queued)
        : m_spTransHelper(transHelper), m_pScheduler(scheduler), m_vRun(run), m_bQueued(queued)
    {
    }

    ~TBJActionMsgReceivedEventGLTask() override
    {
        if (m_pScheduler)
            m_pScheduler->release();
    }

    void Run() override
    {
        QV_LOG_DEBUG("TBJActionMsgReceivedEventGLTask::Run BEGIN");
        if (m_spTransHelper.isNull())
        {
            QV_LOG_DEBUG("TBJActionMsgReceivedEventGLTask::Run !spTransHelper");
            return;
        }
        if (m_pScheduler)
        {
            // Read at delivery time: a listener detached meanwhile receives nothing.
            m_spTransHelper->FireActionMsgReceivedEvent(m_pScheduler->GetListener(), m_pScheduler->GetTranManager(),
                                                        m_vRun, m_bQueued);
            // Comes after the fire call has returned, so the flag is not lowered while this run is
            // still being handed over.
            m_pScheduler->SetIsTransactionQueued(false);
        }
        QV_LOG_DEBUG("TBJActionMsgReceivedEventGLTask::Run END");
    }

    virtual const Poco::SharedPtr<transaction::CBJTransSchedulerHelper>& GetTransHelper() const { return m_spTransHelper; }
    virtual Poco::SharedPtr<transaction::CBJTransSchedulerHelper>& GetTransHelper() { return m_spTransHelper; }
    virtual transaction::IBJTransactionSchedulerBase* GetTransactionScheduler() const { return m_pScheduler; }
    virtual transaction::IBJTransactionSchedulerBase* GetTransactionScheduler() { return m_pScheduler; }
    virtual const TranList& GetTransList() const { return m_vRun; }
    // Gives access to the stored list itself; a change made before Run alters what the listener
    // gets.
    virtual TranList& GetTransList() { return m_vRun; }
    virtual bool GetIsQueued() const { return m_bQueued; }
    virtual bool GetIsQueued() { return m_bQueued; }

private:
    Poco::SharedPtr<transaction::CBJTransSchedulerHelper> m_spTransHelper;
    transaction::IBJTransactionSchedulerBase* m_pScheduler;
    TranList m_vRun;
    bool m_bQueued;
};

} // namespace task
} // namespace blackjack
