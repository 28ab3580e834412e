#pragma once
#include "QVTemplate/task/ITaskHandler.h"

#include <Poco/AutoPtr.h>
#include <Poco/SharedPtr.h>

#include <string>

namespace QVTemplate { namespace storage { class CCoreManagerGroup; } }
namespace QVTemplate { namespace controller { class CGameInvitationPopupControllerAbstract; } }

namespace QVTemplate { namespace manager {

class CMessageManager;

// Acts on push messages on the render thread: reward claims and records through the apps
// manager, the opened-notice report, and table invitations (shown at once or kept for the
// lobby's next entry).
class CAndroidNotificationManager : public task::ITaskHandler
{
public:
    // (gamble id, room id, table id, inviter's player id, table mode).
    typedef Poco::AutoPtr<controller::CGameInvitationPopupControllerAbstract> (*CreateInvitePopupControllerFn)(
        int, int, long long, long long, int);
    static CreateInvitePopupControllerFn s_fpCreateInvitePopupController;

    explicit CAndroidNotificationManager(const Poco::SharedPtr<CMessageManager>& messages);
    virtual ~CAndroidNotificationManager();

    void OnTaskCompleted(int code, int operation, task::CAbstractTaskPtr task) override;

    // Any thread: moves the message to the render thread.
    void OnReceiveNotification(const std::string& message, bool inForeground, bool popNow);
    // Render thread.
    void ProcessNotification(const std::string& message, bool inForeground, bool popNow);
    // Render thread, at launch: acts on the message stashed before the core existed, once.
    bool ProcessStashedNotification();

    // The group the messages' work goes through; the core's when not set.
    void SetCoreManagerGroup(const Poco::SharedPtr<storage::CCoreManagerGroup>& group);

    CAndroidNotificationManager(const CAndroidNotificationManager&) = delete;
    CAndroidNotificationManager& operator=(const CAndroidNotificationManager&) = delete;

private:
    Poco::SharedPtr<storage::CCoreManagerGroup> Group();

    Poco::SharedPtr<CMessageManager> m_spMessageManager;
    Poco::SharedPtr<storage::CCoreManagerGroup> m_spGroup;
};

}} // namespace QVTemplate::manager
