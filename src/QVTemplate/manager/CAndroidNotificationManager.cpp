/*
 * Turns a push message into reward claims, an opened-notice report and table invitations.
 * OnReceiveNotification wraps the text in a task object and gives it to the message manager, which
 * brings it back through OnTaskCompleted; a message stashed before launch enters through
 * ProcessStashedNotification instead. Both paths end in ProcessNotification, which parses the JSON
 * and passes the work to the apps manager of the group.
 */
#include "QVTemplate/controller/CPopupQueueController.h"
#include "QVTemplate/controller/popup/CGameInvitationPopupControllerAbstract.h"
#include "QVTemplate/storage/model/CBaseInfo.h"
#include "QVTemplate/manager/CAndroidNotificationManager.h"

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/manager/CAppsManager.h"
#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/manager/CMessageManager.h"
#include "QVTemplate/storage/model/popup/CAndroidNotificationInfo.h"
#include "QVTemplate/storage/store/CCoreManagerGroup.h"
#include "QVTemplate/task/CAndroidNotificationTask.h"
#include "QVTemplate/utils/JsonUtil.h"

#include <json/json.h>

#include <memory>

namespace QVTemplate { namespace manager {

// Called through a pointer, so another factory can be put in its place; null switches invitations
// off, as ProcessNotification checks it first.
CAndroidNotificationManager::CreateInvitePopupControllerFn
    CAndroidNotificationManager::s_fpCreateInvitePopupController = &controller::CreateGameInvitationPopupController;

CAndroidNotificationManager::CAndroidNotificationManager(const Poco::SharedPtr<CMessageManager>& messages)
    : m_spMessageManager(messages)
{
    if (m_spMessageManager)
        m_spMessageManager->RegTaskHandler(this);
}

CAndroidNotificationManager::~CAndroidNotificationManager()
{
    // The message manager was given a plain pointer to this object, so the registration has to end
    // before the object does.
    if (m_spMessageManager)
        m_spMessageManager->UnRegTaskHandler(this);
}

void CAndroidNotificationManager::SetCoreManagerGroup(const Poco::SharedPtr<storage::CCoreManagerGroup>& group)
{
    m_spGroup = group;
}

Poco::SharedPtr<storage::CCoreManagerGroup> CAndroidNotificationManager::Group()
{
    // A group set explicitly wins over the core's. With neither, the result is null and
    // ProcessNotification does nothing with the message but log it.
    if (m_spGroup)
        return m_spGroup;
    Poco::AutoPtr<CCore> core = CCore::GetExisting();
    return core.isNull() ? Poco::SharedPtr<storage::CCoreManagerGroup>() : core->GetCoreManagerGroup();
}

void CAndroidNotificationManager::OnReceiveNotification(const std::string& message, bool inForeground, bool popNow)
{
    // The task is not queued for work; it serves as the envelope that carries the message and its
    // two flags across threads.
    Poco::AutoPtr<task::CAndroidNotificationTask> carrier(new task::CAndroidNotificationTask(
        task::CAbstractTask::GenerateTaskId(), Group(), message, inForeground, popNow));
    // The true argument adds a reference, so carrier and the passed pointer each release their
    // own. The code 0 and operation -1 are ignored on arrival; the task's type identifies it.
    m_spMessageManager->OnTaskCompleted(this, 0, -1, task::CAbstractTaskPtr(carrier.get(), true));
}

void CAndroidNotificationManager::OnTaskCompleted(int, int, task::CAbstractTaskPtr task)
{
    task::CAndroidNotificationTask* carrier = dynamic_cast<task::CAndroidNotificationTask*>(task.get());
    if (carrier)
        ProcessNotification(carrier->GetJsonMessage(), carrier->GetInForeground(), carrier->GetPopNow());
}

bool CAndroidNotificationManager::ProcessStashedNotification()
{
    std::string message;
    bool inForeground = false;
    bool popNow = false;
    if (!storage::CAndroidNotificationInfo::Take(message, inForeground, popNow))
        return false;
    ProcessNotification(message, inForeground, popNow);
    return true;
}

void CAndroidNotificationManager::ProcessNotification(const std::string& message, bool inForeground, bool popNow)
{
    // The message is the server's notice payload: ids and times only, no secrets.
    QV_LOG_DEBUG("BEGIN; Message:%s, inForeground:%d, popNow:%d", message.c_str(), inForeground ? 1 : 0,
                 popNow ? 1 : 0);
    Json::Value root;
    bool parsed = false;
    try
    {
        Json::CharReaderBuilder builder;
        std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        std::string errors;
        // Text such as "5" or "[1]" is valid JSON too, but looking up a key in it would throw, so
        // anything but an object counts as a failed parse. JsonCpp can also throw while parsing,
        // for example on very deep nesting, which the catch below treats the same way.
        parsed = reader->parse(message.data(), message.data() + message.size(), &root, &errors) && root.isObject();
        if (!parsed)
            QV_LOG_DEBUG("Fail to parse message");
    }
    catch (...)
    {
        QV_LOG_DEBUG("CAndroidNotificationManager::OnTaskCompleted; Fail to parse message");
        parsed = false;
    }
    Poco::SharedPtr<storage::CCoreManagerGroup> group = Group();
    if (parsed && group && group->GetAppsManager())
    {
        Poco::SharedPtr<CAppsManager> apps = group->GetAppsManager();
        bool ok = false;
        const int mid = utils::JsonUtil::GetInt(root, "mid", ok);
        const int nid = utils::JsonUtil::GetInt(root, "nid", ok);
        const long long tid = utils::JsonUtil::GetInt64(root, "tid", 0LL, ok);
        const long long re = utils::JsonUtil::GetInt64(root, "re", 0LL, ok);
        // Zero in re means no reward. For a message opened from the background with re = 500,
        // popNow false marks the reward as claimable and stores its data for later, while popNow
        // true stores the data and sends the claim at once.
        if (!inForeground && re != 0)
        {
            if (!popNow)
                apps->SetCanApnClaimReward(true);
            // These three values must be set before ApnClaimReward, which takes no arguments and
            // reads them back from the apps manager.
            apps->SetNid(nid);
            apps->SetMid(mid);
            apps->SetRewardTimestamp(re);
            if (popNow)
                apps->ApnClaimReward();
        }
        // The opened report goes out for each message that parsed, with or without a reward or an
        // invitation.
        apps->SendAPNTran(nid, mid);
        // Zero in tid means the message invites to no table.
        if (tid != 0 && s_fpCreateInvitePopupController)
        {
            const int gbid = utils::JsonUtil::GetInt(root, "gbid", ok);
            const int rmid = utils::JsonUtil::GetInt(root, "rmid", ok);
            const long long pid = utils::JsonUtil::GetInt64(root, "pid", 0LL, ok);
            const int tm = utils::JsonUtil::GetInt(root, "tm", ok);
            Poco::AutoPtr<controller::CGameInvitationPopupControllerAbstract> invitation =
                s_fpCreateInvitePopupController(gbid, rmid, tid, pid, tm);
            // The factory may return null, so both branches check the result. Without popNow the
            // invitation is left with the apps manager instead of being shown.
            if (invitation && popNow)
                controller::CPopupQueueController::GetInstance()->PopNow(
                    invitation, Poco::AutoPtr<storage::CBaseInfo>(new storage::CBaseInfo()));
            else if (invitation)
                apps->SetGameInvitationPopup(invitation);
        }
    }
    QV_LOG_DEBUG("END");
}

}} // namespace QVTemplate::manager
