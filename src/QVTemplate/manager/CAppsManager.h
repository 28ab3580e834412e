#pragma once
#include "QVFramework/notification/IQVNotificationHandler.h"
#include "QVTemplate/controller/popup/CGameInvitationPopupControllerAbstract.h"
#include "QVTemplate/controller/popup/CGiftReceivedPopupControllerAbstract.h"
#include "QVTemplate/task/IServerHandler.h"

#include <Poco/Mutex.h>
#include <Poco/SharedPtr.h>

#include <functional>
#include <string>
#include <vector>

namespace QVTemplate { namespace storage {
class CCoreManagerGroup;
class CPromoInfo;
class CPopupQueue;
class CGenericPopupInfo;
}} // namespace QVTemplate::storage

namespace QVTemplate { namespace manager {

class CMessageManager;

// State of one run that belongs to no single screen, push-token registration with the game
// server, push-reward claims and install/launch tracking. Lives as long as the core.
class CAppsManager : public task::IServerHandler, public QVFramework::IQVNotificationHandler
{
public:
    typedef std::vector<Poco::SharedPtr<storage::CPromoInfo>> CPromoInfoList;
    typedef Poco::SharedPtr<CPromoInfoList> CPromoInfoListPtr;
    // Seconds since 1970; injectable so tests drive time.
    typedef std::function<long long()> CClock;

    // Shares a group that does not hold this manager.
    explicit CAppsManager(const Poco::SharedPtr<storage::CCoreManagerGroup>& group, CClock clock = CClock());
    // For the core's group, which holds this manager: a plain pointer, so that the two do not
    // keep each other alive; its tasks take the group from the core.
    explicit CAppsManager(storage::CCoreManagerGroup* group, CClock clock = CClock());

    void OnTaskCompleted(int code, int operation, task::CAbstractTaskPtr task) override;
    void OnServerCompleted(int code, int operation, Poco::AutoPtr<server::CQVServerCommunicator> communicator,
                           Poco::AutoPtr<server::CQVServerData> data) override;
    virtual ~CAppsManager();

    virtual std::string GetAppsVersion();
    virtual void AddAPN(const std::string& token);
    virtual void UpdateAPN();
    virtual void SendAPNTran(int nid, int mid);
    virtual void ApnClaimReward();
    virtual void DailyNotificationClaimReward();
    virtual void AddAndroidNotificationToken(const std::string& token);
    virtual void UpdateAndroidNotificationToken(bool skipTokenSentChecking);
    // The push bridge's token handler: the device token arrives on a Java thread.
    void OnRegisterDevice(int error) override;
    void OnRequestToken(int error, const std::string& token) override;

#define QV_APPS_FIELD(type, name, member)                                                                \
    virtual void Set##name(const type& v) { Poco::Mutex::ScopedLock l(m_mutex); member = v; }           \
    virtual type Get##name() const { Poco::Mutex::ScopedLock l(m_mutex); return member; }               \
    virtual type Get##name() { Poco::Mutex::ScopedLock l(m_mutex); return member; }
    QV_APPS_FIELD(bool, PopOptionalUpdate, m_bPopOptionalUpdate)
    QV_APPS_FIELD(std::string, AppStoreLink, m_strAppStoreLink)
    QV_APPS_FIELD(int, ServerDataVer, m_iServerDataVer)
    QV_APPS_FIELD(bool, CanPopUpsell, m_bCanPopUpsell)
    QV_APPS_FIELD(bool, CanPopNews, m_bCanPopNews)
    QV_APPS_FIELD(bool, CanPopConnectFacebook, m_bCanPopConnectFacebook)
    QV_APPS_FIELD(bool, CanPopXS, m_bCanPopXS)
    // Popups held for the next lobby entry, which shows and clears them.
    QV_APPS_FIELD(Poco::AutoPtr<controller::CGameInvitationPopupControllerAbstract>, GameInvitationPopup,
                  m_spGameInvitationPopup)
    QV_APPS_FIELD(Poco::AutoPtr<controller::CGiftReceivedPopupControllerAbstract>, GiftReceivedPopup,
                  m_spGiftReceivedPopup)
    virtual void SetLastStartUpTs(const int& ts) { Poco::Mutex::ScopedLock l(m_mutex); m_iLastStartUpTs = ts; }
    QV_APPS_FIELD(int, ClientTsDelay, m_iClientTsDelay)
    virtual CPromoInfoListPtr GetShopPromoInfoList() const { Poco::Mutex::ScopedLock l(m_mutex); return m_spShopPromoInfoList; }
    virtual CPromoInfoListPtr GetShopPromoInfoList() { Poco::Mutex::ScopedLock l(m_mutex); return m_spShopPromoInfoList; }
    virtual void SetShopPromoInfoList(const CPromoInfoListPtr& v) { Poco::Mutex::ScopedLock l(m_mutex); m_spShopPromoInfoList = v; }
    QV_APPS_FIELD(bool, CanApnClaimReward, m_bCanApnClaimReward)
    QV_APPS_FIELD(int, Nid, m_iNid)
    QV_APPS_FIELD(int, Mid, m_iMid)
    QV_APPS_FIELD(long long, RewardTimestamp, m_llRewardTimestamp)
    QV_APPS_FIELD(bool, CanPushNotifyClaimReward, m_bCanPushNotifyClaimReward)
    QV_APPS_FIELD(std::vector<int>, FreeGiftIdList, m_vecFreeGiftIdList)
    QV_APPS_FIELD(long long, LinkFbIncentive, m_llLinkFbIncentive)
#undef QV_APPS_FIELD

    void ResetPopupFlags();
    bool ShouldReloadStartup();
    void ResetInGameTs();
    std::string GetPlayingTimeStr();
    void SendInstallTrack();
    void SendLaunchTrack();
    int GetRandomFreeGiftLisId();

    // Reward popups show at once through the process popup queue controller; a test may send them
    // to a queue of its own instead (null: the controller again).
    void SetPopupQueue(storage::CPopupQueue* queue);

    // The reward texts of the push and daily-notification claims; empty when nothing was paid.
    static std::string BuildApnRewardText(long long chips, long long gold, long long tickets);
    static std::string BuildDailyNotifyRewardText(const std::string& project, long long chips, long long gold,
                                                  long long tickets);

    CAppsManager(const CAppsManager&) = delete;
    CAppsManager& operator=(const CAppsManager&) = delete;

private:
    long long Now();
    void RegisterSelf();
    void Queue(Poco::AutoPtr<server::CQVServerCommunicator> communicator, task::IServerHandler* handler);
    // The running scene's user header, read again from the signed-in user's record.
    void RefreshUserHeader();
    // Queues the device registration of the token; false when nothing had to be sent.
    bool RegisterDeviceToken(const std::string& token);
    void PopNow(const std::string& message);

    Poco::SharedPtr<storage::CCoreManagerGroup> TaskGroup();

    Poco::SharedPtr<storage::CCoreManagerGroup> m_spSharedGroup; // empty for the core's group
    storage::CCoreManagerGroup* m_pGroup;
    Poco::SharedPtr<CMessageManager> m_spMessages; // where this manager registered itself
    CClock m_clock;
    mutable Poco::Mutex m_mutex;
    bool m_bPopOptionalUpdate;
    std::string m_strAppStoreLink;
    // A device token delivered before any log-in: registered once there is a session.
    std::string m_strPendingPushToken;
    int m_iServerDataVer;
    int m_iLastStartUpTs;
    int m_iInGameTs;
    bool m_bCanPopUpsell;
    bool m_bCanPopNews;
    bool m_bCanPopConnectFacebook;
    bool m_bCanPopXS;
    Poco::AutoPtr<controller::CGameInvitationPopupControllerAbstract> m_spGameInvitationPopup;
    Poco::AutoPtr<controller::CGiftReceivedPopupControllerAbstract> m_spGiftReceivedPopup;
    int m_iClientTsDelay;
    CPromoInfoListPtr m_spShopPromoInfoList;
    bool m_bCanApnClaimReward;
    int m_iNid;
    int m_iMid;
    long long m_llRewardTimestamp;
    bool m_bCanPushNotifyClaimReward;
    std::vector<int> m_vecFreeGiftIdList;
    long long m_llLinkFbIncentive;
    bool m_bRegistered;
    storage::CPopupQueue* m_pPopupQueue;
};

}} // namespace QVTemplate::manager
