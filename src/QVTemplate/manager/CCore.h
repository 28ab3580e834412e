#pragma once
#include <atomic>
#include <string>
#include <vector>

#include <Poco/AutoPtr.h>
#include <Poco/SharedPtr.h>

#include "QVFramework/http/IQVHttp.h"
#include "QVFramework/logging/IQVLogger.h"
#include "QVFramework/userdefault/IQVUserDefault.h"

class XSEngineWrap;

namespace QVTemplate
{
namespace utils
{
class ISystemUtil;
}
} // namespace QVTemplate

namespace QVTemplate
{
namespace storage
{
class CCoreManagerGroup;
class CStaticDataProcessor;
class CGameDataProcessor;
} // namespace storage
} // namespace QVTemplate

namespace QVTemplate
{
namespace iap
{
class CIAPManager;
}
} // namespace QVTemplate

namespace QVTemplate
{
namespace task
{
class CTaskManager;
}
} // namespace QVTemplate

namespace QVTemplate
{
namespace server
{
class CPaymentAPI;
class CUserAPI;
class CSocietyAPI;
class CGeneralAPI;
class CMiniGameAPI;
class CItemAPI;
class CChatAPI;
class CNoticeAPI;
class CInGameAPI;
} // namespace server
} // namespace QVTemplate

namespace QVTemplate
{
namespace manager
{

class CAccountManager;
class CMessageManager;
class CFbManager;
class CSettingsManager;
class CGiftManager;
class CAppsManager;
class CAndroidNotificationManager;
class CGeneralManager;
class CPlayerManager;
class CGameInfoManager;
class CMiniGameManager;
class CChatroomManager;
class CXSManager;
class CInGameManager;
class CGAManager;
class CRetryClaimRewardManager;

// The process-wide service locator: creates, in a fixed order, every manager, request builder
// and local store, the shared HTTP client and the logger, publishes what tasks need into the
// core manager group and hands everything out through its getters. Sends no request.
//
// The logger belongs to the logger holder and the HTTP client to the framework's utility
// holder; the core and the group only refer to them.
class CCore
{
public:
    // The core, made on the first call.
    static Poco::AutoPtr<CCore> GetInstance();
    // The core made as T on the first call; empty when an earlier call made another kind.
    template <class T> static Poco::AutoPtr<T> GetInstance() { return Create(&Make<T>).template cast<T>(); }
    // The core if it exists, else empty; never makes one.
    static Poco::AutoPtr<CCore> GetExisting();
    // The core's own counted pointer to this group, empty for any other group (or before the core
    // is published). Managers the group holds keep a plain pointer to it and take this for tasks.
    static Poco::SharedPtr<storage::CCoreManagerGroup> ShareGroup(const storage::CCoreManagerGroup* group);
    // True once a constructor has finished completely.
    static bool GetIsInitialized();

    virtual ~CCore();

    virtual void Vibrate();
    virtual std::string GetGACatStr(int category);
    virtual std::string GetGAActionStr(int action);
    virtual bool IsAllInOne();

    virtual Poco::AutoPtr<CAccountManager> GetAccountManager() const;
    virtual Poco::AutoPtr<CAccountManager> GetAccountManager();
    virtual Poco::SharedPtr<CMessageManager> GetMessageManager() const;
    virtual Poco::SharedPtr<CMessageManager> GetMessageManager();
    virtual Poco::SharedPtr<task::CTaskManager> GetTaskManager() const;
    virtual Poco::SharedPtr<task::CTaskManager> GetTaskManager();
    virtual CFbManager* GetFbManager() const;
    virtual CFbManager* GetFbManager();
    virtual Poco::SharedPtr<CSettingsManager> GetSettingsManager() const;
    virtual Poco::SharedPtr<CSettingsManager> GetSettingsManager();
    virtual Poco::SharedPtr<CAppsManager> GetAppsManager() const;
    virtual Poco::SharedPtr<CAppsManager> GetAppsManager();
    virtual Poco::SharedPtr<CAndroidNotificationManager> GetAndroidNotificationManager() const;
    virtual Poco::SharedPtr<CAndroidNotificationManager> GetAndroidNotificationManager();
    virtual CGeneralManager* GetGeneralManager() const;
    virtual CGeneralManager* GetGeneralManager();
    virtual Poco::AutoPtr<CPlayerManager> GetPlayerManager() const;
    virtual Poco::AutoPtr<CPlayerManager> GetPlayerManager();
    virtual Poco::SharedPtr<iap::CIAPManager> GetIAPManager() const;
    virtual Poco::SharedPtr<iap::CIAPManager> GetIAPManager();
    virtual Poco::SharedPtr<CGiftManager> GetGiftManager() const;
    virtual Poco::SharedPtr<CGiftManager> GetGiftManager();
    virtual Poco::SharedPtr<CGameInfoManager> GetGameInfoManager() const;
    virtual Poco::SharedPtr<CGameInfoManager> GetGameInfoManager();
    virtual Poco::SharedPtr<CMiniGameManager> GetMiniGameManager() const;
    virtual Poco::SharedPtr<CMiniGameManager> GetMiniGameManager();
    virtual Poco::SharedPtr<CChatroomManager> GetChatroomManager() const;
    virtual Poco::SharedPtr<CChatroomManager> GetChatroomManager();
    virtual Poco::SharedPtr<CXSManager> GetXSManager() const;
    virtual Poco::SharedPtr<CXSManager> GetXSManager();
    virtual Poco::SharedPtr<CRetryClaimRewardManager> GetRetryClaimRewardManager() const;
    virtual Poco::SharedPtr<CRetryClaimRewardManager> GetRetryClaimRewardManager();
    virtual Poco::SharedPtr<CInGameManager> GetInGameManager() const;
    virtual Poco::SharedPtr<CInGameManager> GetInGameManager();
    virtual Poco::SharedPtr<CGAManager> GetGAManager() const;
    virtual Poco::SharedPtr<CGAManager> GetGAManager();
    virtual Poco::SharedPtr<server::CPaymentAPI> GetPaymentAPI() const;
    virtual Poco::SharedPtr<server::CPaymentAPI> GetPaymentAPI();
    virtual Poco::SharedPtr<server::CUserAPI> GetUserAPI() const;
    virtual Poco::SharedPtr<server::CUserAPI> GetUserAPI();
    virtual server::CSocietyAPI* GetSocietyAPI() const;
    virtual server::CSocietyAPI* GetSocietyAPI();
    virtual Poco::SharedPtr<server::CGeneralAPI> GetGeneralAPI() const;
    virtual Poco::SharedPtr<server::CGeneralAPI> GetGeneralAPI();
    virtual Poco::SharedPtr<server::CMiniGameAPI> GetMiniGameAPI() const;
    virtual Poco::SharedPtr<server::CMiniGameAPI> GetMiniGameAPI();
    virtual Poco::SharedPtr<server::CItemAPI> GetItemAPI() const;
    virtual Poco::SharedPtr<server::CItemAPI> GetItemAPI();
    virtual Poco::SharedPtr<server::CChatAPI> GetChatAPI() const;
    virtual Poco::SharedPtr<server::CChatAPI> GetChatAPI();
    virtual Poco::SharedPtr<server::CNoticeAPI> GetNoticeAPI() const;
    virtual Poco::SharedPtr<server::CNoticeAPI> GetNoticeAPI();
    virtual Poco::SharedPtr<server::CInGameAPI> GetInGameAPI() const;
    virtual Poco::SharedPtr<server::CInGameAPI> GetInGameAPI();
    virtual Poco::SharedPtr<QVFramework::IQVUserDefault> GetUserDefault() const;
    virtual Poco::SharedPtr<QVFramework::IQVUserDefault> GetUserDefault();
    // Not owned: the logger holder owns the process logger.
    virtual QVFramework::IQVLogger* GetQVLogger() const;
    virtual QVFramework::IQVLogger* GetQVLogger();
    virtual Poco::SharedPtr<storage::CCoreManagerGroup> GetCoreManagerGroup() const;
    virtual Poco::SharedPtr<storage::CCoreManagerGroup> GetCoreManagerGroup();
    virtual Poco::SharedPtr<storage::CStaticDataProcessor> GetStaticDataProcessor() const;
    virtual Poco::SharedPtr<storage::CStaticDataProcessor> GetStaticDataProcessor();
    virtual Poco::SharedPtr<storage::CGameDataProcessor> GetGameDataProcessor() const;
    virtual Poco::SharedPtr<storage::CGameDataProcessor> GetGameDataProcessor();
    // Not owned: the framework's utility holder owns the shared client.
    virtual QVFramework::IQVHttp* GetQVHttp() const;
    virtual QVFramework::IQVHttp* GetQVHttp();
    virtual Poco::SharedPtr<XSEngineWrap> GetXSEngine() const;
    virtual Poco::SharedPtr<XSEngineWrap> GetXSEngine();
    virtual std::vector<int> GetSupportedGambleIdList() const;
    virtual std::vector<int> GetSupportedGambleIdList();

    virtual int duplicate();
    virtual int release();

    // The sound file of an id; empty for an id without one.
    virtual std::string GetSoundFile(int soundId);

    // Render thread. Music, effects and vibration follow the settings keys 12, 13 and 14 of the
    // store; a key never written counts as on.
    void PlayBgMusic(int soundId);
    void PlaySound(int soundId, bool loop);
    void ResumeBgMusic();
    void PauseBgMusic();
    void StopBgMusic();
    void StopSound();
    void PauseAllSound();
    void ResumeAllSound();
    void PreloadSound();
    void UnloadSound(int soundId);

protected:
    CCore();

private:
    CCore(const CCore&) = delete;
    CCore& operator=(const CCore&) = delete;

    template <class T> static CCore* Make() { return new T; }
    static Poco::AutoPtr<CCore> Create(CCore* (*make)());
    bool IsSettingOn(QVFramework::EUserDefaultKey key);
    // The store back-end of the build: its game-server address, user agent and mode.
    void ConfigureShop(utils::ISystemUtil& system);
    // Builds everything; the constructor's body.
    void Build();
    // Takes back what the core handed out (the global pointers to its account manager and
    // static store) and frees the managers it holds by plain pointer: at its end, and when
    // its construction fails half-way.
    void Unwire();

    Poco::AutoPtr<CAccountManager> m_spAccountManager;
    Poco::SharedPtr<CMessageManager> m_spMessageManager;
    CFbManager* m_pFbManager;
    Poco::SharedPtr<task::CTaskManager> m_spTaskManager;
    Poco::SharedPtr<CSettingsManager> m_spSettingsManager;
    Poco::SharedPtr<CGiftManager> m_spGiftManager;
    Poco::SharedPtr<CAppsManager> m_spAppsManager;
    CGeneralManager* m_pGeneralManager;
    Poco::SharedPtr<CAndroidNotificationManager> m_spAndroidNotificationManager;
    Poco::AutoPtr<CPlayerManager> m_spPlayerManager;
    Poco::SharedPtr<iap::CIAPManager> m_spIAPManager;
    Poco::SharedPtr<CMiniGameManager> m_spMiniGameManager;
    Poco::SharedPtr<CGameInfoManager> m_spGameInfoManager;
    Poco::SharedPtr<CChatroomManager> m_spChatroomManager;
    Poco::SharedPtr<CXSManager> m_spXSManager;
    Poco::SharedPtr<CRetryClaimRewardManager> m_spRetryClaimRewardManager;
    Poco::SharedPtr<CInGameManager> m_spInGameManager;
    Poco::SharedPtr<CGAManager> m_spGAManager;
    Poco::SharedPtr<server::CPaymentAPI> m_spPaymentAPI;
    Poco::SharedPtr<server::CUserAPI> m_spUserAPI;
    server::CSocietyAPI* m_pSocietyAPI;
    Poco::SharedPtr<server::CGeneralAPI> m_spGeneralAPI;
    Poco::SharedPtr<server::CMiniGameAPI> m_spMiniGameAPI;
    Poco::SharedPtr<server::CItemAPI> m_spItemAPI;
    Poco::SharedPtr<server::CChatAPI> m_spChatAPI;
    Poco::SharedPtr<server::CNoticeAPI> m_spNoticeAPI;
    Poco::SharedPtr<server::CInGameAPI> m_spInGameAPI;
    Poco::SharedPtr<QVFramework::IQVUserDefault> m_spUserDefault;
    QVFramework::IQVLogger* m_pQVLogger;
    Poco::SharedPtr<storage::CCoreManagerGroup> m_spCoreManagerGroup;
    Poco::SharedPtr<storage::CStaticDataProcessor> m_spStaticDataProcessor;
    Poco::SharedPtr<storage::CGameDataProcessor> m_spGameDataProcessor;
    QVFramework::IQVHttp* m_pQVHttp;
    Poco::SharedPtr<XSEngineWrap> m_spXSEngine;
    std::vector<int> m_vecSupportedGambleIdList;
    std::atomic<int> m_iRefCount;

    // The one core; never destroyed, like every process-lifetime service (see Singleton.h).
    static Poco::AutoPtr<CCore>& Slot();
    static std::atomic<bool> s_initialized;
};

typedef Poco::AutoPtr<CCore> CCorePtr;

} // namespace manager
} // namespace QVTemplate
