#include "QVTemplate/controller/CPopupQueueController.h"

#include "QVFramework/logging/QVLoggerUtil.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"

namespace QVTemplate { namespace controller {

// Never destroyed: the queue lives until the process ends, past the statics it talks to.
Poco::SharedPtr<CPopupQueueController>& CPopupQueueController::s_spPopupController =
    *new Poco::SharedPtr<CPopupQueueController>();

Poco::SharedPtr<CPopupQueueController> CPopupQueueController::GetInstance()
{
    QV_LOG_DEBUG("Start CPopupQueueController::GetInstance()");
    if (s_spPopupController.isNull())
    {
        QV_LOG_DEBUG("Before CPopupQueueController::CPopupQueueController()");
        s_spPopupController = new CPopupQueueController();
    }
    QV_LOG_DEBUG("Before finished CPopupQueueController::GetInstance()");
    return s_spPopupController;
}

void CPopupQueueController::ResetInstance()
{
    s_spPopupController = nullptr;
}

CPopupQueueController::CPopupQueueController()
    : m_pScheduler(engine::Director::getInstance()->getScheduler()),
      m_pQueue(new storage::CPopupQueue()),
      m_bShowing(false),
      m_bTicking(false)
{
    QV_LOG_DEBUG("Start CPopupQueueController::CPopupQueueController()");
    StartScheduler();
}

CPopupQueueController::~CPopupQueueController()
{
    m_pScheduler->unscheduleAllForTarget(this);
    delete m_pQueue;
}

int CPopupQueueController::duplicate()
{
    engine::Object::retain();
    return retainCount();
}

int CPopupQueueController::release()
{
    const int count = retainCount() - 1;
    engine::Object::release();
    return count;
}

void CPopupQueueController::AddPopup(Poco::AutoPtr<CBasePopupController> controller,
                                     Poco::AutoPtr<storage::CBaseInfo> info, bool atBack)
{
    if (controller.isNull())
        return;
    m_pQueue->Add(controller, info, atBack);
    PopNext();
}

void CPopupQueueController::PopNow(Poco::AutoPtr<CBasePopupController> controller,
                                   Poco::AutoPtr<storage::CBaseInfo> info)
{
    if (controller.isNull())
        return;
    const long long id = m_pQueue->Add(controller, info, true);
    storage::CPopupQueue::CEntryPtr entry = m_pQueue->GetByQueueId(id);
    entry->SetStatus(storage::ePOPUPQUEUE_SHOW_NOW);
    // Only a popup now on screen changes the flag: one that failed to show must not let the
    // next queued popup stack over a popup already up.
    if (controller->Run(id, engine::Director::getInstance()->getRunningScene(), info))
        m_bShowing = true;
    else
        entry->SetStatus(storage::ePOPUPQUEUE_CLOSED);
}

void CPopupQueueController::PopNext()
{
    if (m_bShowing)
        return;
    if (m_pQueue->GetQueueCount() == 0)
    {
        StartScheduler();
        return;
    }
    // A scene switch asked for this frame takes effect after this frame's timers (a reply that
    // queues a popup right after its screen was opened): wait for it, so the popup lands on the
    // scene that stays instead of the one about to leave.
    if (engine::Director::getInstance()->hasPendingScene())
    {
        m_pScheduler->scheduleOnce([this](float) { PopNext(); }, this, 0.0f, "PopNextAfterSceneSwitch");
        return;
    }
    storage::CPopupQueue::CEntryPtr entry = m_pQueue->GetCurrent();
    if (entry.isNull() || entry->GetPopup().isNull())
        return;
    StopScheduler();
    m_bShowing = entry->GetPopup()->Run(entry->GetQueueId(), engine::Director::getInstance()->getRunningScene(),
                                        entry->GetPopupInfo());
    if (!m_bShowing)
    {
        // Nothing is on screen to report a close: the entry is done, the tick tries the next.
        entry->SetStatus(storage::ePOPUPQUEUE_CLOSED);
        StartScheduler();
    }
}

void CPopupQueueController::PopupClosed(const long long& popupId)
{
    if (popupId >= 0)
    {
        m_pQueue->Cleanup();
        storage::CPopupQueue::CEntryPtr entry = m_pQueue->GetByQueueId(popupId);
        if (!entry.isNull())
            entry->SetStatus(storage::ePOPUPQUEUE_CLOSED);
    }
    if (OpenCount() > 0)
        return;
    m_bShowing = false;
    // Next frame: a popup closing because its scene is being replaced must not put the next
    // one into that dying scene.
    m_pScheduler->scheduleOnce(&CPopupQueueController::PopNextOnNextFrame, this, 0.0f);
}

void CPopupQueueController::PopNextOnNextFrame(float)
{
    // PopNext itself waits for a scene switch asked for in the frame of the close.
    PopNext();
}

int CPopupQueueController::OpenCount()
{
    return m_pQueue->GetQueueCountWithStatus(storage::ePOPUPQUEUE_SHOWING);
}

void CPopupQueueController::StartScheduler()
{
    QV_LOG_DEBUG("CPopupQueueController::StartScheduler()");
    if (m_bTicking)
        return;
    m_bTicking = true;
    m_pScheduler->schedule(&CPopupQueueController::OnSchedulerTick, this, kRetryInterval,
                           engine::Scheduler::kRepeatForever, 0.0f, false);
}

void CPopupQueueController::StopScheduler()
{
    if (!m_bTicking)
        return;
    m_bTicking = false;
    m_pScheduler->unschedule(&CPopupQueueController::OnSchedulerTick, this);
}

void CPopupQueueController::OnSchedulerTick(float)
{
    PopNext();
}

}} // namespace QVTemplate::controller
