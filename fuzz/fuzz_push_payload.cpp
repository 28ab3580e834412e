// Push messages and the push service's replies. The first byte picks: a message as Java hands it
// to the native entry (stashed, no core being up, then acted on by the notification manager: reward
// records, the opened-notice report, table invitations), with the foreground and pop-now flags
// from the same byte; or the add-device or reset-badge reply, its status from the second byte.
// The rest is the text. Nothing may crash, leak or read out of bounds.
#include "QVFramework/notification/CQVNotificationServerApiUtils.h"
#include "QVTemplate/controller/popup/CGameInvitationPopupControllerAbstract.h"
#include "QVTemplate/manager/CAndroidNotificationManager.h"
#include "QVTemplate/manager/CAppsManager.h"
#include "QVTemplate/manager/CMessageManager.h"
#include "QVTemplate/storage/store/CCoreManagerGroup.h"
#include "support/FakeJava.h"

#include <cstddef>
#include <cstdint>
#include <string>

using namespace QVTemplate;

extern "C" void ProcessNotification(JNIEnv* env, jobject, jstring message, jboolean inForeground, jboolean popNow);

namespace {

struct Outcomes : public QVFramework::IQVNotificationImplHandler, public QVFramework::IQVReceiveNotificationImplHandler
{
    void OnRegisterDevice(QVFramework::ERequestTokenError code) override { last = static_cast<int>(code); }
    void OnRequestToken(QVFramework::ERequestTokenError, const std::string&) override {}
    void OnReceiveNotification(QVFramework::EApplicationState, int, const std::string&) override {}
    void OnResetBadgeNumber(QVFramework::EResetBadgeRetCode code) override { last = static_cast<int>(code); }
    int last = -1;
};

// The invitation's fields as the manager read them; the popup itself is the screens' business.
long long g_invited = 0;
Poco::AutoPtr<controller::CGameInvitationPopupControllerAbstract> Invite(int gambleId, int roomId, long long tableId,
                                                                         long long pid, int mode)
{
    g_invited += gambleId + roomId + tableId + pid + mode;
    return Poco::AutoPtr<controller::CGameInvitationPopupControllerAbstract>();
}

struct Pushes
{
    Pushes()
    {
        messages = new manager::CMessageManager();
        group = new storage::CCoreManagerGroup();
        group->SetMessageManager(messages);
        // Not shared with a core: what the manager asks of the server is dropped, not sent.
        group->SetAppsManager(new manager::CAppsManager(group.get()));
        manager = new manager::CAndroidNotificationManager(messages);
        manager->SetCoreManagerGroup(group);
        manager::CAndroidNotificationManager::s_fpCreateInvitePopupController = &Invite;
    }
    Poco::SharedPtr<manager::CMessageManager> messages;
    Poco::SharedPtr<storage::CCoreManagerGroup> group;
    Poco::SharedPtr<manager::CAndroidNotificationManager> manager;
};

Pushes& ThePushes()
{
    static Pushes* pushes = new Pushes(); // for the process, as the core's would be
    return *pushes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 2, size - 2);
    switch (data[0] & 3)
    {
    case 0:
    {
        Pushes& p = ThePushes();
        fuzzjava::Java& java = fuzzjava::Java::Get();
        ProcessNotification(java.Env(), nullptr, java.Text(text), (data[0] & 4) ? JNI_TRUE : JNI_FALSE,
                            (data[0] & 8) ? JNI_TRUE : JNI_FALSE);
        java.Reset();
        p.manager->ProcessStashedNotification();
        break;
    }
    default:
    {
        static Outcomes outcomes;
        QVFramework::IQVHttp::QVHttpOutputParam output;
        output.m_bSuccess = (data[1] & 1) != 0;
        output.m_iHttpStatus = (data[1] & 2) ? 200 : 100 + data[1];
        output.m_strBody = text;
        auto* request = new QVFramework::CQVNotificationServerApiUtils(); // releases itself once answered
        request->RegisterNotificationImplHandler(&outcomes);
        request->RegisterReceiveNotificationImplHandler(&outcomes);
        if ((data[0] & 3) == 1)
            request->OnReceiveUploadTokenResponse(nullptr, output);
        else
            request->OnReceiveResetBadgeResponse(nullptr, output);
        QVFramework::CQVNotificationServerApiUtils::WaitForReleased(5000);
        break;
    }
    }
    return 0;
}
