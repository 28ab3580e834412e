/*
 * Registers push tokens, claims notification rewards, reports installs and launches, and keeps the
 * timers and flags of the app run. Requests go through Queue, which wraps them in a server task;
 * replies come back to OnServerCompleted, which picks the follow-up by operation code. Android
 * token registration takes two steps: the device token is registered first, and its reply stores
 * the token and starts the registration for the logged-in user. A token that arrives before log-in
 * waits in m_strPendingPushToken. Reward replies are turned into a text, a header refresh and a
 * popup.
 */
#include "QVTemplate/manager/CAppsManager.h"

#include "QVTemplate/controller/CGenericPopupController.h"
#include "QVTemplate/controller/CPopupQueueController.h"

#include "QVFramework/userdefault/IQVUserDefault.h"
#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/manager/CMessageManager.h"
#include "QVTemplate/manager/CSettingsManager.h"
#include "QVTemplate/server/api/CGeneralAPI.h"
#include "QVTemplate/server/api/CNoticeAPI.h"
#include "QVTemplate/server/CQVServerCommunicator.h"
#include "QVTemplate/server/api/CUserAPI.h"
#include "QVTemplate/storage/action/CActionNoticeClaimReward.h"
#include "QVTemplate/storage/action/CActionNoticeUpdateApndt.h"
#include "QVTemplate/storage/action/CActionNoticeUpdateGcmdt.h"
#include "QVTemplate/storage/action/CActionPromoteActRedeem.h"
#include "QVTemplate/storage/store/CCoreManagerGroup.h"
#include "QVTemplate/storage/model/popup/CGenericPopupInfo.h"
#include "QVTemplate/storage/model/popup/CPopupQueue.h"
#include "QVTemplate/storage/model/shop/CPromoInfo.h"
#include "QVTemplate/task/CAbstractTask.h"
#include "QVTemplate/task/CServerTask.h"
#include "QVTemplate/task/CTaskManager.h"
#include "QVTemplate/ui/base/layer/CBaseScene.h"
#include "QVTemplate/utils/CSystemUtilFactory.h"
#include "engine/base/Director.h"
#include "app/Config.h"

#include <stdlib.h>
#include <time.h>

using QVFramework::IQVUserDefault;

namespace QVTemplate { namespace manager {

namespace {

// Operation codes of the registrations and claims this manager sends.
enum
{
    // Each code is sent with its request and returns as the operation in OnServerCompleted, so two
    // requests with different follow-ups must not share one. eOP_NOTICE_OPEN has no case there
    // because it is sent without a handler.
    eOP_UPDATE_APNDT_NOTICE = 29,
    eOP_UPDATE_APNDT_USER = 30,
    eOP_APN_CLAIM_REWARD = 51,
    eOP_DAILY_NOTIFY_CLAIM_REWARD = 52,
    eOP_UPDATE_GCMDT_NOTICE = 55,
    eOP_UPDATE_GCMDT_USER = 56,
    eOP_NOTICE_OPEN = 37,
};

// Leaves out amounts of zero or less and puts a comma before each part but the first: 100 chips, 0
// gold and 2 tickets give "100 chips, 2 tickets".
void AppendPart(std::string& text, bool& any, long long amount, const char* unit)
{
    if (amount <= 0)
        return;
    if (any)
        text += ", ";
    text += std::to_string(amount);
    text += unit;
    any = true;
}

} // namespace

// Builds the object through the plain-pointer constructor, then keeps a counted reference as well,
// so the group lives at least as long as this manager and TaskGroup need not ask the core.
CAppsManager::CAppsManager(const Poco::SharedPtr<storage::CCoreManagerGroup>& group, CClock clock)
    : CAppsManager(const_cast<storage::CCoreManagerGroup*>(group.get()), std::move(clock))
{
    m_spSharedGroup = group;
}

// This form does not own the group, which must outlive the manager. An empty clock is replaced by
// system time in seconds. The start time calls m_clock and the in-game time copies the start time;
// members are initialized in their declaration order, so the class must keep these three in that
// order.
CAppsManager::CAppsManager(storage::CCoreManagerGroup* group, CClock clock)
    : m_pGroup(group),
      m_clock(clock ? clock : CClock([] { return static_cast<long long>(::time(nullptr)); })),
      m_bPopOptionalUpdate(false),
      m_iServerDataVer(0),
      m_iLastStartUpTs(static_cast<int>(m_clock())),
      m_iInGameTs(m_iLastStartUpTs),
      m_bCanPopUpsell(true),
      m_bCanPopNews(true),
      m_bCanPopConnectFacebook(true),
      m_bCanPopXS(true),
      m_iClientTsDelay(0),
      m_bCanApnClaimReward(false),
      m_iNid(0),
      m_iMid(0),
      m_llRewardTimestamp(0),
      m_bCanPushNotifyClaimReward(false),
      m_llLinkFbIncentive(0),
      m_bRegistered(false),
      m_pPopupQueue(nullptr)
{
}

CAppsManager::~CAppsManager()
{
    // m_spMessages is filled by RegisterSelf, so it is null here when no request ever needed a
    // registration.
    if (m_spMessages)
        m_spMessages->UnRegServerHandler(this);
}

// A task needs a counted group. With just the plain pointer the core is asked for its reference,
// which may be null; Queue handles that case.
Poco::SharedPtr<storage::CCoreManagerGroup> CAppsManager::TaskGroup()
{
    return m_spSharedGroup ? m_spSharedGroup : CCore::ShareGroup(m_pGroup);
}

long long CAppsManager::Now()
{
    return m_clock();
}

// Called before sending requests whose replies matter here. The first call registers and later
// ones return at once; the check and the registration share one lock, so two threads cannot both
// register.
void CAppsManager::RegisterSelf()
{
    Poco::Mutex::ScopedLock lock(m_mutex);
    if (m_bRegistered)
        return;
    m_spMessages = m_pGroup->GetMessageManager();
    m_spMessages->RegServerHandler(this);
    m_bRegistered = true;
}

// A null handler means that nobody is told of the reply. Callers learn nothing of a dropped
// request either, since the method returns no result.
void CAppsManager::Queue(Poco::AutoPtr<server::CQVServerCommunicator> communicator, task::IServerHandler* handler)
{
    Poco::SharedPtr<storage::CCoreManagerGroup> group = TaskGroup();
    if (group.isNull())
    {
        QV_LOG_ERROR("request dropped: the core does not hold this manager's group");
        return;
    }
    // The communicator and the task are passed on with an added reference, so the local pointers
    // can release theirs when the method ends.
    Poco::AutoPtr<task::CServerTask> serverTask(new task::CServerTask(
        task::CAbstractTask::GenerateTaskId(), group, handler,
        Poco::AutoPtr<server::CServerCommunicator>(communicator.get(), true)));
    group->GetTaskManager()->AddTask(task::CAbstractTaskPtr(serverTask.get(), true));
}

void CAppsManager::SetPopupQueue(storage::CPopupQueue* queue)
{
    // Not owned: the queue must stay alive while it is set. Null sends reward popups to the popup
    // queue controller instead.
    m_pPopupQueue = queue;
}

std::string CAppsManager::GetAppsVersion()
{
    return utils::CSystemUtilFactory::GetSystemUtils()->GetAppVersion();
}

void CAppsManager::ResetPopupFlags()
{
    Poco::Mutex::ScopedLock lock(m_mutex);
    m_bCanPopUpsell = true;
    m_bCanPopNews = true;
    m_bCanPopConnectFacebook = true;
    m_bCanPopXS = true;
}

bool CAppsManager::ShouldReloadStartup()
{
    Poco::Mutex::ScopedLock lock(m_mutex);
    // 14400 seconds are 4 hours. The comparison is strict: after exactly 14400 seconds the answer
    // is still false, after 14401 it is true.
    return Now() - m_iLastStartUpTs > 14400;
}

void CAppsManager::ResetInGameTs()
{
    Poco::Mutex::ScopedLock lock(m_mutex);
    m_iInGameTs = static_cast<int>(Now());
}

std::string CAppsManager::GetPlayingTimeStr()
{
    Poco::Mutex::ScopedLock lock(m_mutex);
    // Whole minutes, rounded down: 59 seconds give "0min" and 119 give "1min".
    return std::to_string((Now() - m_iInGameTs) / 60) + "min";
}

int CAppsManager::GetRandomFreeGiftLisId()
{
    Poco::Mutex::ScopedLock lock(m_mutex);
    // Besides giving callers a defined answer, this keeps the modulo below from dividing by zero.
    if (m_vecFreeGiftIdList.empty())
        return 0;
    // The seed is the time in seconds, so two calls within the same second pick the same entry.
    // lrand48 returns no negative number, so the index stays in range: a draw of 7 with 3 ids
    // picks index 1.
    srand48(static_cast<long>(Now()));
    return m_vecFreeGiftIdList[static_cast<size_t>(lrand48()) % m_vecFreeGiftIdList.size()];
}

void CAppsManager::SendInstallTrack()
{
    Poco::SharedPtr<IQVUserDefault> store = m_pGroup->GetUserDefault();
    bool tracked = false;
    store->GetBool(QVFramework::eUSERDEFAULT_INSTALL_TRACKED, tracked);
    if (tracked)
        return;
    QV_LOG_DEBUG("CAppsManager::SendInstallTrack");
    Queue(m_pGroup->GetGeneralAPI()->TrackInstall(0, utils::CSystemUtilFactory::GetSystemUtils()->GetOpenUDID()), this);
    // Set when the request has been passed to Queue, not when the server answers, so later
    // launches do not send it again whatever the reply.
    store->SetBool(QVFramework::eUSERDEFAULT_INSTALL_TRACKED, true);
}

void CAppsManager::SendLaunchTrack()
{
    Poco::SharedPtr<IQVUserDefault> store = m_pGroup->GetUserDefault();
    const long long now = Now();
    long long last = 0;
    store->GetInt64(QVFramework::eUSERDEFAULT_LAST_LAUNCH_TRACK_TS, last);
    // 86400 seconds are one day. Without a stored time, last stays 0 and the report goes out; a
    // second launch 3600 seconds later returns here.
    if (now - last <= 86400)
        return;
    QV_LOG_DEBUG("CAppsManager::SendLaunchTrack");
    Queue(m_pGroup->GetGeneralAPI()->TrackLaunch(0, utils::CSystemUtilFactory::GetSystemUtils()->GetOpenUDID()), this);
    store->SetInt64(QVFramework::eUSERDEFAULT_LAST_LAUNCH_TRACK_TS, now);
}

void CAppsManager::OnRegisterDevice(int)
{
    QV_LOG_DEBUG("OnRegisterDevice");
}

void CAppsManager::OnRequestToken(int, const std::string& token)
{
    // Logs the length alone, which keeps the token itself out of the log.
    QV_LOG_DEBUG("CAppsManager::OnRequestToken; token size=%d", static_cast<int>(token.size()));
    Poco::AutoPtr<CCore> core = CCore::GetExisting();
    // Without a core the settings step is skipped and the token is still processed.
    if (core && core->GetSettingsManager())
        core->GetSettingsManager()->LoadFromDB();
    AddAndroidNotificationToken(token);
}

void CAppsManager::AddAndroidNotificationToken(const std::string& token)
{
    QV_LOG_DEBUG("CAppsManager::AddAndroidNotificationToken BEGIN");
    RegisterDeviceToken(token);
}

// Returns true once a request has been passed to Queue, and false when the token is already known
// or has to wait. UpdateAndroidNotificationToken relies on this to decide whether to carry on by
// itself.
bool CAppsManager::RegisterDeviceToken(const std::string& token)
{
    Poco::SharedPtr<IQVUserDefault> store = m_pGroup->GetUserDefault();
    std::string stored;
    store->GetString(QVFramework::eUSERDEFAULT_PUSH_TOKEN, stored);
    // The stored token is written when the server confirms it, so an equal one needs no new
    // registration.
    if (!stored.empty() && stored == token)
        return false;
    std::string loginToken;
    store->GetString(QVFramework::eUSERDEFAULT_TOKEN, loginToken);
    if (loginToken.empty())
    {
        // A request without a session is refused (and its salt means "log in again"): the
        // registration waits for the log-in, which registers the user as well.
        {
            Poco::Mutex::ScopedLock lock(m_mutex);
            m_strPendingPushToken = token;
        }
        // A log-in that stored its token meanwhile may have looked for a waiting one already.
        store->GetString(QVFramework::eUSERDEFAULT_TOKEN, loginToken);
        if (loginToken.empty())
            return false;
        std::string pending;
        {
            // Whoever swaps first, this thread or UpdateAndroidNotificationToken after the log-in,
            // gets the token; the other finds an empty string and stops. The token is therefore
            // taken for registration once.
            Poco::Mutex::ScopedLock lock(m_mutex);
            pending.swap(m_strPendingPushToken);
        }
        if (pending.empty())
            return false;
        // The login token exists now, so the second pass goes on to the request. If it has
        // vanished again meanwhile, the token simply returns to waiting.
        return RegisterDeviceToken(pending);
    }
    // The user was registered with the old device token, so that registration is marked as due
    // again.
    if (!stored.empty())
        store->SetInt(QVFramework::eUSERDEFAULT_PUSH_TOKEN_SENT, 0);
    RegisterSelf();
    server::CNoticeAPI notice;
    // The new token is not stored here but in the reply. If the request fails, the stored one
    // stays as it was and the next call with the new token tries again.
    Queue(notice.UpdateGcmdt(eOP_UPDATE_GCMDT_NOTICE, token, Config::s_bIsAmazon, false), this);
    return true;
}

// The counterpart of RegisterDeviceToken with two differences: it does not wait for a log-in, and
// its reply stores the token without starting the user registration, which UpdateAPN sends
// separately.
void CAppsManager::AddAPN(const std::string& token)
{
    QV_LOG_DEBUG("CAppsManager::AddAPN");
    Poco::SharedPtr<IQVUserDefault> store = m_pGroup->GetUserDefault();
    std::string stored;
    store->GetString(QVFramework::eUSERDEFAULT_PUSH_TOKEN, stored);
    if (!stored.empty() && stored == token)
        return;
    if (!stored.empty())
        store->SetInt(QVFramework::eUSERDEFAULT_PUSH_TOKEN_SENT, 0);
    RegisterSelf();
    server::CNoticeAPI notice;
    Queue(notice.UpdateApndt(eOP_UPDATE_APNDT_NOTICE, token, false), this);
}

void CAppsManager::UpdateAndroidNotificationToken(bool skipTokenSentChecking)
{
    QV_LOG_DEBUG("CAppsManager::UpdateAndroidNotificationToken BEGIN - bSkipTokenSentChecking: %d",
                 skipTokenSentChecking ? 1 : 0);
    Poco::SharedPtr<IQVUserDefault> store = m_pGroup->GetUserDefault();
    std::string loginToken;
    std::string deviceToken;
    int sent = 0;
    store->GetString(QVFramework::eUSERDEFAULT_TOKEN, loginToken);
    if (!loginToken.empty())
    {
        std::string pending;
        {
            Poco::Mutex::ScopedLock lock(m_mutex);
            // The swap empties the member under the lock, and the request is made after it is
            // released. An empty result means that no token was waiting and the stored one is used
            // below.
            pending.swap(m_strPendingPushToken);
        }
        // Its completion registers the token for the user too.
        if (!pending.empty() && RegisterDeviceToken(pending))
            return;
    }
    store->GetString(QVFramework::eUSERDEFAULT_PUSH_TOKEN, deviceToken);
    store->GetInt(QVFramework::eUSERDEFAULT_PUSH_TOKEN_SENT, sent);
    // Needs a session, and is skipped when the server already has the token for this user. The
    // reply to the device registration passes true to get past the second check, because a new
    // device token must be sent whatever the flag says.
    if (loginToken.empty() || (sent != 0 && !skipTokenSentChecking))
        return;
    // The setting the player chose, on when never set.
    int setGame = 1;
    store->GetInt(QVFramework::eUSERDEFAULT_NOTIFICATION, setGame);
    RegisterSelf();
    Queue(m_pGroup->GetUserAPI()->UpdateGcmdt(eOP_UPDATE_GCMDT_USER, deviceToken, setGame, Config::s_bIsAmazon, false), this);
}

void CAppsManager::UpdateAPN()
{
    QV_LOG_DEBUG("CAppsManager::UpdateAPN");
    Poco::SharedPtr<IQVUserDefault> store = m_pGroup->GetUserDefault();
    std::string deviceToken;
    int sent = 0;
    store->GetString(QVFramework::eUSERDEFAULT_PUSH_TOKEN, deviceToken);
    store->GetInt(QVFramework::eUSERDEFAULT_PUSH_TOKEN_SENT, sent);
    if (sent != 0)
        return;
    const int setGame = 1;
    QV_LOG_DEBUG("eUSERDEFAULT_NOTIFICATION: %d", setGame);
    RegisterSelf();
    Queue(m_pGroup->GetUserAPI()->UpdateApndt(eOP_UPDATE_APNDT_USER, deviceToken, setGame, false), this);
}

void CAppsManager::ApnClaimReward()
{
    QV_LOG_DEBUG("CAppsManager::ApnClaimReward BEGIN");
    // The notification manager stores these three values before it calls this method or marks the
    // reward as claimable, so the claim carries the data of the message stored last.
    const int nid = GetNid();
    const int mid = GetMid();
    const long long expiry = GetRewardTimestamp();
    QV_LOG_DEBUG("CAppsManager, nid: %d, mid: %d, RewardExpiryTimestamp: %lld", nid, mid, expiry);
    RegisterSelf();
    server::CNoticeAPI notice;
    Queue(notice.ApnClaimReward(eOP_APN_CLAIM_REWARD, nid, mid, expiry, false), this);
    QV_LOG_DEBUG("CAppsManager::ApnClaimReward END");
}

void CAppsManager::DailyNotificationClaimReward()
{
    QV_LOG_DEBUG("Begin");
    RegisterSelf();
    Queue(m_pGroup->GetGeneralAPI()->DailyNotificaitonClaimReward(eOP_DAILY_NOTIFY_CLAIM_REWARD, 0, false), this);
}

void CAppsManager::SendAPNTran(int nid, int mid)
{
    QV_LOG_DEBUG("CAppsManager::SendAPNTran");
    QV_LOG_DEBUG("CAppsManager, nid: %d , iMid:%d", nid, mid);
    server::CNoticeAPI notice;
    // With a null handler the reply does not come back to this manager, which is why RegisterSelf
    // is not called here.
    Queue(notice.NoticeOpen(eOP_NOTICE_OPEN, nid, mid, false), nullptr);
}

std::string CAppsManager::BuildApnRewardText(long long chips, long long gold, long long tickets)
{
    std::string parts;
    bool any = false;
    AppendPart(parts, any, chips, " chips");
    AppendPart(parts, any, gold, " gold");
    AppendPart(parts, any, tickets, " tickets");
    // 500 chips, 0 gold and 3 tickets give "You've just earned 500 chips, 3 tickets !". When no
    // amount is positive the text is empty, and OnServerCompleted takes that as a sign to show
    // nothing.
    return any ? "You've just earned " + parts + " !" : std::string();
}

std::string CAppsManager::BuildDailyNotifyRewardText(const std::string& project, long long chips, long long gold,
                                                     long long tickets)
{
    std::string parts;
    bool any = false;
    AppendPart(parts, any, chips, " free chips");
    AppendPart(parts, any, gold, " free gold");
    AppendPart(parts, any, tickets, " free tickets");
    // Same rule as in BuildApnRewardText: no positive amount, no text, and so no popup.
    if (!any)
        return std::string();
    return "Thank you for keeping Notifications 'ON' in " + project + ". Please enjoy " + parts + " as a gift!";
}

void CAppsManager::RefreshUserHeader()
{
    // Screens live with the core; render thread (a completion of the message manager).
    if (CCore::GetExisting().isNull())
        return;
    // The cast gives null when no scene runs or the running one is of another kind, and the
    // refresh is then left out.
    if (ui::CBaseScene* scene = dynamic_cast<ui::CBaseScene*>(engine::Director::getInstance()->getRunningScene()))
        scene->UpdateUserInfo();
}

void CAppsManager::PopNow(const std::string& message)
{
    Poco::AutoPtr<storage::CGenericPopupInfo> info(new storage::CGenericPopupInfo());
    info->SetType(storage::CGenericPopupInfo::ePOPUPTYPE_MESSAGE);
    info->SetButtonType(storage::CGenericPopupInfo::eBUTTONTYPE_OK);
    info->SetWithCloseButton(false);
    info->SetTitle("Congratulations!");
    info->SetMessage(message);
    // A queue that was set takes precedence: the message joins it and the method returns without
    // needing a core. Just the info is filled in; the popup pointer is left null.
    if (m_pPopupQueue)
    {
        m_pPopupQueue->Add(storage::CPopupQueueData::CPopupPtr(),
                           storage::CPopupQueueData::CInfoPtr(info.get(), true), false);
        return;
    }
    // Screens live with the core; an apps manager of its own (no core) has nowhere to show it.
    if (CCore::GetExisting().isNull())
    {
        QV_LOG_DEBUG("CAppsManager: no core, reward popup not shown");
        return;
    }
    // Render thread (a completion of the message manager): shown at once over the running scene.
    controller::CPopupQueueController::GetInstance()->PopNow(
        Poco::AutoPtr<controller::CBasePopupController>(new controller::CGenericPopupController),
        Poco::AutoPtr<storage::CBaseInfo>(info.get(), true));
}

void CAppsManager::OnServerCompleted(int code, int operation, Poco::AutoPtr<server::CQVServerCommunicator>,
                                     Poco::AutoPtr<server::CQVServerData> data)
{
    QV_LOG_DEBUG("CAppsManager::OnServerCompleted");
    // A failed request changes no stored state, so token and sent flag keep their values and a
    // later call can repeat the registration.
    if (code != 0 || data.isNull())
        return;
    Poco::SharedPtr<IQVUserDefault> store = m_pGroup->GetUserDefault();
    switch (operation)
    {
    case eOP_UPDATE_APNDT_NOTICE:
        // The cast gives null when the reply carries a different action, and the stored token is
        // then left alone.
        if (auto action = data->GetAction().cast<storage::CActionNoticeUpdateApndt>())
            store->SetString(QVFramework::eUSERDEFAULT_PUSH_TOKEN, action->GetApndt());
        break;
    case eOP_UPDATE_GCMDT_NOTICE:
        if (auto action = data->GetAction().cast<storage::CActionNoticeUpdateGcmdt>())
        {
            // Must come before the next call, which reads the device token back from the store; in
            // the other order it would send the old one.
            store->SetString(QVFramework::eUSERDEFAULT_PUSH_TOKEN, action->GetGcmdt());
            UpdateAndroidNotificationToken(true);
        }
        break;
    case eOP_UPDATE_APNDT_USER:
    case eOP_UPDATE_GCMDT_USER:
        // Ends the registration for both platforms: with the flag at 1, UpdateAPN and an unforced
        // UpdateAndroidNotificationToken send nothing until a changed token resets it.
        store->SetInt(QVFramework::eUSERDEFAULT_PUSH_TOKEN_SENT, 1);
        break;
    case eOP_APN_CLAIM_REWARD:
        QV_LOG_DEBUG("CAppsManager::OnServerCompleted:eOP_APN_CLAIM_REWARD");
        if (auto action = data->GetAction().cast<storage::CActionNoticeClaimReward>())
        {
            const std::string text = BuildApnRewardText(action->GetChip(), action->GetGold(), action->GetTicket());
            // A claim that earned nothing leaves the header as it is and opens no popup.
            if (!text.empty())
            {
                QV_LOG_DEBUG("iRewardCnt > 0");
                RefreshUserHeader();
                PopNow(text);
            }
        }
        break;
    case eOP_DAILY_NOTIFY_CLAIM_REWARD:
        QV_LOG_DEBUG("CAppsManager::OnServerCompleted:eOP_DAILY_NOTIFY_CLAIM_REWARD");
        if (auto action = data->GetAction().cast<storage::CActionPromoteActRedeem>())
        {
            const std::string text = BuildDailyNotifyRewardText(Config::s_strProjectName, action->GetChip(),
                                                                action->GetGold(), action->GetTicket());
            // The header is refreshed before the popup opens over the scene, in the same order as
            // for the other claim.
            if (!text.empty())
            {
                RefreshUserHeader();
                PopNow(text);
            }
        }
        break;
    // Replies to the install and launch reports end here, as they are sent with 0 in place of an
    // operation code.
    default:
        break;
    }
}

// Just logs; the replies this manager acts on arrive through OnServerCompleted.
void CAppsManager::OnTaskCompleted(int, int operation, task::CAbstractTaskPtr)
{
    QV_LOG_DEBUG("CAppsManager::OnTaskCompleted");
    QV_LOG_DEBUG("Operation = %d", operation);
}

}} // namespace QVTemplate::manager
