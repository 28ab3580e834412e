#pragma once
#include <Poco/AutoPtr.h>
#include <Poco/SharedPtr.h>

#include "QVTemplate/controller/CBaseController.h"
#include "QVTemplate/controller/CBasePopupController.h"
#include "QVTemplate/storage/model/CBaseInfo.h"
#include "QVTemplate/storage/model/popup/CPopupQueue.h"
#include "engine/base/Object.h"

namespace engine { class Scheduler; }

namespace QVTemplate { namespace controller {

// The single popup queue. Queued popups show one at a time, in order (AddPopup at the back,
// or at the front to be next); PopNow shows one at once over whatever is up. A closed popup
// moves the queue on at the next frame, so a popup never lands in a scene that is going away;
// a 5 s tick retries while popups wait and nothing is showing. Render thread only.
class CPopupQueueController : public CBaseController, public engine::Object
{
public:
    static constexpr float kRetryInterval = 5.0f;

    static Poco::SharedPtr<CPopupQueueController> GetInstance();
    // Tests: the next GetInstance makes a fresh queue (the old one lives while referenced).
    static void ResetInstance();

    ~CPopupQueueController() override;

    int duplicate() override;
    int release() override;

    // Told by a popup view that left the stage with the id its controller's Run gave it.
    virtual void PopupClosed(const long long& popupId);
    virtual void AddPopup(Poco::AutoPtr<CBasePopupController> controller, Poco::AutoPtr<storage::CBaseInfo> info,
                          bool atBack);
    virtual void PopNow(Poco::AutoPtr<CBasePopupController> controller, Poco::AutoPtr<storage::CBaseInfo> info);
    virtual void StartScheduler();
    virtual void StopScheduler();
    virtual void OnSchedulerTick(float dt);
    virtual void PopNext();

    bool IsShowing() const { return m_bShowing; }
    bool IsTicking() const { return m_bTicking; }
    storage::CPopupQueue& GetQueue() { return *m_pQueue; }

protected:
    CPopupQueueController();

private:
    void PopNextOnNextFrame(float dt);
    // Queued popups on screen. Those shown at once are not counted: closing a queued popup under
    // one of them still moves the queue on.
    int OpenCount();

    static Poco::SharedPtr<CPopupQueueController>& s_spPopupController;

    engine::Scheduler* m_pScheduler;
    storage::CPopupQueue* m_pQueue;
    bool m_bShowing;
    bool m_bTicking;
};

}} // namespace QVTemplate::controller
