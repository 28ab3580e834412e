/*
 * Builds the one core of the process, which makes the managers, server APIs and stores and hands
 * them out through getters. Create runs the constructor under a lock and keeps the result in a
 * slot; the constructor calls Build, which makes the objects in order of need and near its end
 * puts many of them into the shared manager group, where tasks and managers find each other. Build
 * also installs process-wide hooks that lead back to the account manager and the static store, and
 * Unwire takes these back after a failed build or on destruction. The remaining methods map ids to
 * texts or sound files and drive sound and vibration, partly subject to the stored settings.
 */
#include "QVTemplate/manager/CCore.h"

#include <Poco/Exception.h>
#include <Poco/Mutex.h>

#include "QVFramework/logging/CConsoleLogger.h"
#include "QVFramework/http/CQVHttp.h"
#include "QVFramework/shop/CQVShopFactory.h"
#include "QVFramework/shop/CQVShopServerApiUtils.h"
#include "QVFramework/userdefault/CQVUserDefault.h"
#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVFramework/util/QVUtility.h"
#include "QVFramework/util/Singleton.h"
#include "QVTemplate/manager/CAccountManager.h"
#include "QVTemplate/storage/getinfo/user/ISignedInRecords.h"
#include "QVTemplate/manager/CChatroomManager.h"
#include "QVTemplate/manager/CXSManager.h"
#include "QVApp/XSEngine/XSEngineWrap.h"
#include "QVTemplate/manager/CFbManager.h"
#include "QVTemplate/manager/CGiftManager.h"
#include "QVTemplate/manager/CInGameManager.h"
#include "QVTemplate/manager/CMiniGameManager.h"
#include "QVTemplate/manager/CGAManager.h"
#include "QVTemplate/manager/CGameInfoManager.h"
#include "QVTemplate/manager/CMessageManager.h"
#include "QVTemplate/manager/CSettingsManager.h"
#include "QVTemplate/server/api/CChatAPI.h"
#include "QVTemplate/server/api/CGeneralAPI.h"
#include "QVTemplate/iap/CIAPManager.h"
#include "QVTemplate/manager/CAppsManager.h"
#include "QVTemplate/manager/CAndroidNotificationManager.h"
#include "QVTemplate/manager/CGeneralManager.h"
#include "QVTemplate/manager/CPlayerManager.h"
#include "QVTemplate/manager/CRetryClaimRewardManager.h"
#include "QVTemplate/server/api/CInGameAPI.h"
#include "QVTemplate/server/api/CItemAPI.h"
#include "QVTemplate/server/api/CMiniGameAPI.h"
#include "QVTemplate/server/api/CNoticeAPI.h"
#include "QVTemplate/server/api/CPaymentAPI.h"
#include "QVTemplate/server/CQVServerData.h"
#include "QVTemplate/server/api/CServerAPIRequest.h"
#include "QVTemplate/server/api/CSocietyAPI.h"
#include "QVTemplate/server/api/CUserAPI.h"
#include "QVTemplate/storage/store/CCoreManagerGroup.h"
#include "QVTemplate/storage/store/CGameDataProcessor.h"
#include "QVTemplate/storage/store/CStaticDataProcessor.h"
#include "QVTemplate/storage/store/GiftItemLookup.h"
#include "QVTemplate/task/CTaskManager.h"
#include "QVTemplate/task/dispatch/GLDispatcher.h"
#include "QVTemplate/utils/CAndroidSystemUtil.h"
#include "QVTemplate/utils/CSystemUtilFactory.h"
#include "app/Config.h"
#include "engine/debug/ConsoleLog.h"
#include "engine/media/SoundEngine.h"

namespace QVTemplate
{
namespace manager
{

// Holds the process's own count on the core. The AutoPtr lives on the heap and is not deleted, so
// static destruction at exit does not drop that count.
Poco::AutoPtr<CCore>& CCore::Slot()
{
    // Workers that are never joined may still reach the core while the process exits.
    static Poco::AutoPtr<CCore>* const s_pCore = new Poco::AutoPtr<CCore>();
    return *s_pCore;
}
// Turns true at the end of the constructor, shortly before Create fills the slot. A thread that
// sees true in between and calls GetExisting waits at the creation lock until the slot is set.
std::atomic<bool> CCore::s_initialized{false};

namespace
{

// A function-local static is made on first use, so the lock works even when the core is requested
// from another file's static initialiser.
Poco::Mutex& CreationLock()
{
    static Poco::Mutex lock;
    return lock;
}

// Set while a constructor runs: a request for the core from inside it would make a second one.
bool g_bConstructing = false;

// The account manager whose user the request builders put into "user_info"; it lives as long
// as the core, which lives until the process ends.
std::atomic<CAccountManager*> g_pAccountManager{nullptr};

// Works at any time: before the account manager is published, or after Unwire has cleared the
// pointer, the request builders get a null user.
storage::CUserPtr SignedInUser()
{
    CAccountManager* account = g_pAccountManager.load();
    return account ? account->GetLatestUser() : storage::CUserPtr();
}

// The static store the gift records read their items from; lives as long as the core.
std::atomic<storage::CStaticDataProcessor*> g_pStaticData{nullptr};

// Gives a null item while there is no static store, so a gift record may ask before Build has come
// that far.
Poco::SharedPtr<storage::CItem> StaticGiftItem(int itemId)
{
    storage::CStaticDataProcessor* store = g_pStaticData.load();
    return store ? store->GetItemByItemId(itemId) : Poco::SharedPtr<storage::CItem>();
}

} // namespace

// Returns the existing core or builds it with make, which is ignored once the slot is filled.
// Other threads wait at the lock for the whole build and then receive the finished core.
Poco::AutoPtr<CCore> CCore::Create(CCore* (*make)())
{
    Poco::Mutex::ScopedLock lock(CreationLock());
    if (Slot().isNull())
    {
        // Poco::Mutex is recursive, so a nested request from the building thread passes the lock
        // and finds the slot still empty. This flag stops it; without it the constructor would
        // call itself without end. The lock guards the flag, so a plain bool is enough.
        if (g_bConstructing)
            throw Poco::IllegalStateException("the core was asked for while it is being built");
        g_bConstructing = true;
        try
        {
            Slot() = make(); // the new core's count of 1 passes to the slot
        }
        catch (...)
        {
            // Cleared on failure too, otherwise each later call would throw. With the slot still
            // empty, the next call tries the build again.
            g_bConstructing = false;
            throw;
        }
        g_bConstructing = false;
    }
    return Slot();
}

Poco::AutoPtr<CCore> CCore::GetInstance()
{
    return Create(&Make<CCore>);
}

// Never builds. On the building thread it returns null, because the slot is filled only after the
// constructor has returned; other threads wait for the build to end.
Poco::AutoPtr<CCore> CCore::GetExisting()
{
    Poco::Mutex::ScopedLock lock(CreationLock());
    return Slot();
}

// Turns the plain group pointer that some managers keep into a real share. Wrapping that pointer
// in a new SharedPtr would start a second count and delete the group twice, so the core's own
// share is copied instead. The result is null for a foreign or null group, and also during Build,
// when GetExisting still finds no core.
Poco::SharedPtr<storage::CCoreManagerGroup> CCore::ShareGroup(const storage::CCoreManagerGroup* group)
{
    Poco::AutoPtr<CCore> core = GetExisting();
    if (core.isNull() || !group || core->m_spCoreManagerGroup.get() != group)
        return Poco::SharedPtr<storage::CCoreManagerGroup>();
    return core->m_spCoreManagerGroup;
}

bool CCore::GetIsInitialized()
{
    return s_initialized.load();
}

// The count starts at 1, and that count is the one Create's slot takes over. The plain pointers
// start as null so that Unwire can run after a build that stopped at any point.
CCore::CCore()
    : m_pFbManager(nullptr), m_pGeneralManager(nullptr), m_pSocietyAPI(nullptr), m_pQVLogger(nullptr), m_pQVHttp(nullptr), m_iRefCount(1)
{
    try
    {
        Build();
    }
    catch (...)
    {
        // No destructor runs for a half-built core: nothing it handed out may outlive it.
        Unwire();
        // Passed on to Create, which resets its flag. The smart-pointer members already made are
        // destroyed on the way out, after Unwire has removed the hooks that point at them.
        throw;
    }
    s_initialized.store(true);
}

// The order matters: an object is made before the ones that take it as an argument, and the group
// is filled near the end. A constructor that receives the group may store it, but must not expect
// to find its peers in it yet.
void CCore::Build()
{
    utils::ISystemUtil* system = utils::CSystemUtilFactory::GetSystemUtils();

    m_spCoreManagerGroup = new storage::CCoreManagerGroup;
    m_vecSupportedGambleIdList.push_back(Config::s_iGambleId);

    // The logger holder owns the logger; the core keeps a reference only.
    const std::string logPath = system->GetLibCacheDir() + "/logger.log";
    QVFramework::QVLoggerUtil* loggers = QVFramework::Singleton<QVFramework::QVLoggerUtil>::Instance();
    loggers->SetQVLogger(new QVFramework::CConsoleLogger(false));
    m_pQVLogger = loggers->GetQVLogger();
    m_pQVLogger->SetPath(logPath.c_str());
    m_pQVLogger->SetLevel(Config::s_eLogLevel);

    engine::Log("%s", Config::s_bIsRelease ? "is release" : "not release");
    QV_LOG_DEBUG("CCore logger ready");

    m_spAccountManager = new CAccountManager;
    m_spAppsManager = new CAppsManager(m_spCoreManagerGroup.get());
    g_pAccountManager.store(m_spAccountManager.get());
    // The hook is a plain function that reads the atomic pointer stored just above, so the request
    // builders hold no share of the account manager and see null once Unwire has cleared it.
    server::CServerAPIRequest::SetSignedInUserSource(&SignedInUser);
    storage::SetSignedInRecords(m_spAccountManager.get());
    m_spMessageManager = new CMessageManager;
    // Native alert answers reach their listeners through the message manager.
    utils::CAndroidSystemUtil::GetInstance()->SetMessageManager(m_spMessageManager);
    m_spTaskManager = new task::CTaskManager;
    // This manager may hold a share of the group because the group is not given one of it below.
    // The same goes for the mini-game, chat room and in-game managers.
    m_pGeneralManager = new CGeneralManager(m_spCoreManagerGroup);
    m_pFbManager = new CFbManager;
    // Gets the bare pointer, like the apps manager: SetPlayerManager below gives the group a share
    // of this manager, and a share in return would form a cycle that keeps both alive.
    m_spPlayerManager = new CPlayerManager(m_spCoreManagerGroup.get());
    m_spSettingsManager = new CSettingsManager;
    m_spIAPManager = new iap::CIAPManager;
    m_spGiftManager = new CGiftManager;
    m_spMiniGameManager = new CMiniGameManager(m_spCoreManagerGroup);
    m_spGameInfoManager = new CGameInfoManager;
    // m_spChatAPI is still empty at this point, so this manager is given no API and makes its own
    // CChatAPI instead of sharing the core's.
    m_spChatroomManager = new CChatroomManager(m_spCoreManagerGroup);
    m_spAndroidNotificationManager = new CAndroidNotificationManager(m_spMessageManager);
    m_spXSManager = new CXSManager;
    m_spRetryClaimRewardManager = new CRetryClaimRewardManager;
    m_spInGameManager = new CInGameManager(m_spCoreManagerGroup);
    m_spGAManager = new CGAManager;

    m_spPaymentAPI = new server::CPaymentAPI;
    m_spUserAPI = new server::CUserAPI;
    m_pSocietyAPI = new server::CSocietyAPI;
    m_spGeneralAPI = new server::CGeneralAPI;
    m_spMiniGameAPI = new server::CMiniGameAPI;
    m_spItemAPI = new server::CItemAPI;
    m_spChatAPI = new server::CChatAPI;
    m_spNoticeAPI = new server::CNoticeAPI;
    m_spInGameAPI = new server::CInGameAPI;
    // The gift and Facebook managers are constructed without arguments and get what they need
    // here, after the item API has been made.
    m_spGiftManager->SetCoreManagerGroup(m_spCoreManagerGroup);
    m_spGiftManager->SetItemAPI(m_spItemAPI);
    m_pFbManager->SetCoreManagerGroup(m_spCoreManagerGroup);
    m_pFbManager->SetProductTexts(Config::s_strProjectName, Config::s_strAppDownloadLink);
    // Feed pictures carry the server's data version and app requests a free gift, both the apps
    // manager's; it outlives the Facebook manager, which holds a share of it.
    {
        Poco::SharedPtr<CAppsManager> apps = m_spAppsManager;
        // The lambdas are mutable because a captured pointer is const otherwise, and Poco's const
        // operator-> yields a const manager, on which GetRandomFreeGiftLisId cannot be called.
        m_pFbManager->SetAppsInfo([apps]() mutable { return apps->GetServerDataVer(); },
                                  [apps]() mutable { return apps->GetRandomFreeGiftLisId(); });
    }

    task::GLDispatcher::sharedGLDispatcher()->Initialize();

    const std::string storePath = system->GetLibCacheDir() + "/UserDefault.db";
    QV_LOG_DEBUG("CCore path=%s", storePath.c_str());
    m_spUserDefault = new QVFramework::CQVUserDefault(storePath, "");
    // The settings follow the store from the moment it exists, so a user whose push token never
    // arrives still sees (and keeps) what was stored.
    m_spSettingsManager->SetUserDefault(m_spUserDefault);
    // Reads from the store handed over just before, so these two calls cannot be swapped.
    m_spSettingsManager->LoadFromDB();
    m_spAccountManager->SetUserDefault(m_spUserDefault);
    m_pFbManager->SetUserDefault(m_spUserDefault);
    server::CQVServerData::SetUserDefaultStore(m_spUserDefault);

    m_spStaticDataProcessor = new storage::CStaticDataProcessor;
    m_spGiftManager->SetStaticDataProcessor(m_spStaticDataProcessor);
    m_spMiniGameManager->SetStaticDataProcessor(m_spStaticDataProcessor);
    // The pointer is stored before the lookup is installed, so the first gift record that asks
    // already reaches the store.
    g_pStaticData.store(m_spStaticDataProcessor.get());
    storage::SetGiftItemLookup(&StaticGiftItem);
    m_spGameDataProcessor = new storage::CGameDataProcessor;

    QVFramework::CQVHttp* http = new QVFramework::CQVHttp;
    // Started before QVUtility and the core's own member receive it, so neither hands out a client
    // that is not running yet.
    http->Start();
    QVFramework::Singleton<QVFramework::QVUtility>::Instance()->SetQVHttp(http);
    m_pQVHttp = http;

    m_spXSEngine = new XSEngineWrap;
    m_spXSEngine->initWithAppId(Config::s_strXSAppId, Config::s_strXSSecretKey, Config::s_strXSUrl,
                                system->GetAppVersion());

    // By now every object passed to the group exists. A new manager or API that others should find
    // through the group has to be created above this block and set here; one set too early would
    // enter the group as null.
    storage::CCoreManagerGroup& group = *m_spCoreManagerGroup;
    group.SetUserDefault(m_spUserDefault);
    group.SetQVLogger(m_pQVLogger);
    group.SetAccountManager(m_spAccountManager);
    group.SetAppsManager(m_spAppsManager);
    group.SetMessageManager(m_spMessageManager);
    group.SetPaymentAPI(m_spPaymentAPI);
    group.SetUserAPI(m_spUserAPI);
    group.SetGeneralAPI(m_spGeneralAPI);
    group.SetIAPManager(m_spIAPManager);
    group.SetTaskManager(m_spTaskManager);
    group.SetGameDataProcessor(m_spGameDataProcessor);
    group.SetInGameAPI(m_spInGameAPI);
    group.SetRetryClaimRewardManager(m_spRetryClaimRewardManager);
    group.SetPlayerManager(m_spPlayerManager);
    group.SetGAManager(m_spGAManager);
    group.SetQVHttp(m_pQVHttp);
    group.SetXSEngine(m_spXSEngine);
    group.SetItemAPI(m_spItemAPI);
    m_spXSManager->SetCoreManagerGroup(m_spCoreManagerGroup);
    m_spXSManager->SetXSEngine(m_spXSEngine);

    ConfigureShop(*system);

    PreloadSound();
}

// Sets the shop's API address and then the shop object itself. Config::s_eQVShop is tested bit by
// bit, so both log lines can appear for one configuration.
void CCore::ConfigureShop(utils::ISystemUtil& system)
{
    if (Config::s_eQVShop & Config::eQVSHOP_GOOGLEPLAY)
        QV_LOG_DEBUG("eQVSHOP_GOOGLEPLAY enabled");
    if (Config::s_eQVShop & Config::eQVSHOP_AMAZON)
        QV_LOG_DEBUG("eQVSHOP_AMAZON enabled");
    QV_LOG_DEBUG("QVShop SetServerApiHost=%s%s", Config::s_strApiHost.c_str(), Config::s_strApiPath.c_str());
    QVFramework::IQVShop* shop = QVFramework::CQVShopFactory::GetInstance(
        static_cast<QVFramework::CQVShopFactory::EQVShop>(Config::s_eQVShop));
    // The shop's own requests go to the game API with its scheme, like every other request.
    QVFramework::CQVShopServerApiUtils::SetServerApiScheme(Config::s_strApiScheme);
    QVFramework::CQVShopServerApiUtils::SetServerApiHost(Config::s_strApiHost);
    QVFramework::CQVShopServerApiUtils::SetServerApiPath(Config::s_strApiPath);
    // A missing shop does not stop the build: scheme, host and path are set already, the error is
    // logged, and Build goes on to preload the sound.
    if (!shop)
    {
        QV_LOG_ERROR("no shop for the configured store kind %d", Config::s_eQVShop);
        return;
    }
    shop->SetUserAgent(system.GetUserAgent());
    shop->SetGetInfo("");
    shop->SetMode(Config::s_iQVShopMode);
    QV_LOG_DEBUG("shop mode=, %d", Config::s_iQVShopMode);
}

// Runs before the smart-pointer members are destroyed, so the hooks are gone while the objects
// behind them still exist.
CCore::~CCore()
{
    Unwire();
}

// Copes with a half-built core. If making the Facebook manager throws, the account hooks are
// removed and the general manager is released, while the static store, society API and Facebook
// manager are still null and are passed over.
void CCore::Unwire()
{
    if (CAccountManager* account = m_spAccountManager.get())
    {
        // A failed compare_exchange overwrites its first argument, so a copy is used and account
        // stays valid for the call below. The global is cleared only if it still points at this
        // core's account manager.
        CAccountManager* expected = account;
        g_pAccountManager.compare_exchange_strong(expected, nullptr);
        storage::UnsetSignedInRecords(account);
    }
    storage::CStaticDataProcessor* staticData = m_spStaticDataProcessor.get();
    // The lookup is removed only when the global still held this core's store, so another store
    // published in the meantime keeps its lookup.
    if (staticData && g_pStaticData.compare_exchange_strong(staticData, nullptr))
        storage::SetGiftItemLookup(nullptr);
    delete m_pSocietyAPI;
    m_pSocietyAPI = nullptr;
    // These two are reference counted, so the core gives up its count instead of deleting them;
    // another holder may keep them alive.
    if (m_pFbManager)
        m_pFbManager->release();
    m_pFbManager = nullptr;
    if (m_pGeneralManager)
        m_pGeneralManager->release();
    m_pGeneralManager = nullptr;
}

// Together with release this is the interface Poco::AutoPtr expects: copying an AutoPtr calls
// duplicate, destroying one calls release.
int CCore::duplicate()
{
    return ++m_iRefCount;
}

int CCore::release()
{
    // The count is copied to a local because the members are gone after delete this, yet the value
    // still has to be returned.
    const int count = --m_iRefCount;
    if (count == 0)
        delete this;
    return count;
}

void CCore::Vibrate()
{
    if (IsSettingOn(QVFramework::eUSERDEFAULT_VIBRATION))
        utils::CSystemUtilFactory::GetSystemUtils()->Vibrate();
}

// Ids without a text, such as 0, 3 and 5, give an empty string.
std::string CCore::GetGACatStr(int category)
{
    switch (category)
    {
    case 1:
        return "Upsell";
    case 2:
        return "Xsell";
    case 4:
        return "rategame";
    case 6:
        return "Connections";
    case 7:
        return "Others";
    case 8:
        return "In-game";
    case 9:
        return "Shop";
    default:
        return std::string();
    }
}

std::string CCore::GetGAActionStr(int action)
{
    static const char* const kActions[] = {
        "",
        "Open-chip-shop",
        "Click-BuyIn",
        "Click-Buy-Chips",
        "pop-IAP",
        "Open-upsell-pop",
        "Click-upsell-pop",
        "Click-package-boost",
        "Open-Xsell-pop",
        "Click-xsell-pop",
        "Open-no-network",
        "Open-last-result",
        "click-500-bonus",
        "play-time",
        "add-friends",
        "rate-level3",
        "rate-followup",
        "rate-setting",
    };
    // Entry 0 is a placeholder, so valid actions run from 1 to 17: 4 gives "pop-IAP", 17 gives
    // "rate-setting", while 0, 18 and negative numbers give an empty string. New texts go at the
    // end, since the position is the id.
    if (action < 1 || action >= static_cast<int>(sizeof(kActions) / sizeof(kActions[0])))
        return std::string();
    return kActions[action];
}

// Build adds a single gamble id, and with just that one this is false; it takes a second id to
// make it true.
bool CCore::IsAllInOne()
{
    return m_vecSupportedGambleIdList.size() > 1;
}

// Maps an id to a media path. The ids are not contiguous: 3 to 10, like other unlisted ones, give
// an empty path.
std::string CCore::GetSoundFile(int soundId)
{
    switch (soundId)
    {
    case 1:
        return "media/sound/common/Lobby_BGM.mp3";
    case 2:
        return "media/sound/common/Universal_Button.mp3";
    case 11:
        return "media/sound/common/Reward_Center_1_Scratchers.mp3";
    case 12:
        return "media/sound/common/Reward_Center_2_Golden_Goal.mp3";
    case 13:
        return "media/sound/common/Reward_Center_3_Spin.mp3";
    case 14:
        return "media/sound/common/Reward_Center_4_Win.mp3";
    default:
        return std::string();
    }
}

// A setting counts as on unless the store says otherwise: without a store, or when GetBool leaves
// the variable untouched, the initial true is returned.
bool CCore::IsSettingOn(QVFramework::EUserDefaultKey key)
{
    bool on = true;
    if (m_spUserDefault)
        m_spUserDefault->GetBool(key, on);
    return on;
}

// The setting is read at the moment of the call. Switching music off later does not silence what
// already plays; that takes PauseBgMusic or StopBgMusic.
void CCore::PlayBgMusic(int soundId)
{
    if (IsSettingOn(QVFramework::eUSERDEFAULT_MUSIC))
        engine::SoundEngine::getInstance()->playBackgroundMusic(GetSoundFile(soundId), true);
}

void CCore::PlaySound(int soundId, bool loop)
{
    if (IsSettingOn(QVFramework::eUSERDEFAULT_SOUND_EFFECTS))
        engine::SoundEngine::getInstance()->playEffect(GetSoundFile(soundId), loop);
}

// Asks the setting again, because the player may have switched music off while it was paused.
void CCore::ResumeBgMusic()
{
    if (IsSettingOn(QVFramework::eUSERDEFAULT_MUSIC))
        engine::SoundEngine::getInstance()->resumeBackgroundMusic();
}

// Does not ask the setting, so music that is still playing can be silenced after the setting has
// been turned off.
void CCore::PauseBgMusic()
{
    engine::SoundEngine::getInstance()->pauseBackgroundMusic();
}
void CCore::StopBgMusic()
{
    engine::SoundEngine::getInstance()->stopBackgroundMusic();
}
void CCore::StopSound()
{
    engine::SoundEngine::getInstance()->stopAllEffects();
}
void CCore::PauseAllSound()
{
    engine::SoundEngine::getInstance()->pauseAllEffects();
}
void CCore::ResumeAllSound()
{
    engine::SoundEngine::getInstance()->resumeAllEffects();
}
// Loads the button sound (id 2) ahead of its first use; Build calls this as its last step.
void CCore::PreloadSound()
{
    engine::SoundEngine::getInstance()->preloadEffect(GetSoundFile(2));
}
// The engine knows effects by file path, so the id goes through the same mapping as in PlaySound
// to name the same effect.
void CCore::UnloadSound(int soundId)
{
    engine::SoundEngine::getInstance()->unloadEffect(GetSoundFile(soundId));
}

// Defines the const and the non-const overload of a getter with the same body. Both return by
// value: a smart pointer comes back as a further share, a plain pointer without any ownership.
#define QV_CORE_GETTERS(Type, Name, member)                                                                  \
    Type CCore::Get##Name() const                                                                            \
    {                                                                                                        \
        return member;                                                                                       \
    }                                                                                                        \
    Type CCore::Get##Name()                                                                                  \
    {                                                                                                        \
        return member;                                                                                       \
    }

// A getter called during Build returns null for a member not made yet. The plain Facebook, general
// and society pointers are null again after Unwire, and SupportedGambleIdList returns a copy, so
// changing it leaves the core's list as it was.
QV_CORE_GETTERS(Poco::AutoPtr<CAccountManager>, AccountManager, m_spAccountManager)
QV_CORE_GETTERS(Poco::SharedPtr<CMessageManager>, MessageManager, m_spMessageManager)
QV_CORE_GETTERS(Poco::SharedPtr<task::CTaskManager>, TaskManager, m_spTaskManager)
QV_CORE_GETTERS(CFbManager*, FbManager, m_pFbManager)
QV_CORE_GETTERS(Poco::SharedPtr<CSettingsManager>, SettingsManager, m_spSettingsManager)
QV_CORE_GETTERS(Poco::SharedPtr<CAppsManager>, AppsManager, m_spAppsManager)
QV_CORE_GETTERS(Poco::SharedPtr<CAndroidNotificationManager>, AndroidNotificationManager, m_spAndroidNotificationManager)
QV_CORE_GETTERS(CGeneralManager*, GeneralManager, m_pGeneralManager)
QV_CORE_GETTERS(Poco::AutoPtr<CPlayerManager>, PlayerManager, m_spPlayerManager)
QV_CORE_GETTERS(Poco::SharedPtr<iap::CIAPManager>, IAPManager, m_spIAPManager)
QV_CORE_GETTERS(Poco::SharedPtr<CGiftManager>, GiftManager, m_spGiftManager)
QV_CORE_GETTERS(Poco::SharedPtr<CGameInfoManager>, GameInfoManager, m_spGameInfoManager)
QV_CORE_GETTERS(Poco::SharedPtr<CMiniGameManager>, MiniGameManager, m_spMiniGameManager)
QV_CORE_GETTERS(Poco::SharedPtr<CChatroomManager>, ChatroomManager, m_spChatroomManager)
QV_CORE_GETTERS(Poco::SharedPtr<CXSManager>, XSManager, m_spXSManager)
QV_CORE_GETTERS(Poco::SharedPtr<CRetryClaimRewardManager>, RetryClaimRewardManager, m_spRetryClaimRewardManager)
QV_CORE_GETTERS(Poco::SharedPtr<CInGameManager>, InGameManager, m_spInGameManager)
QV_CORE_GETTERS(Poco::SharedPtr<CGAManager>, GAManager, m_spGAManager)
QV_CORE_GETTERS(Poco::SharedPtr<server::CPaymentAPI>, PaymentAPI, m_spPaymentAPI)
QV_CORE_GETTERS(Poco::SharedPtr<server::CUserAPI>, UserAPI, m_spUserAPI)
QV_CORE_GETTERS(server::CSocietyAPI*, SocietyAPI, m_pSocietyAPI)
QV_CORE_GETTERS(Poco::SharedPtr<server::CGeneralAPI>, GeneralAPI, m_spGeneralAPI)
QV_CORE_GETTERS(Poco::SharedPtr<server::CMiniGameAPI>, MiniGameAPI, m_spMiniGameAPI)
QV_CORE_GETTERS(Poco::SharedPtr<server::CItemAPI>, ItemAPI, m_spItemAPI)
QV_CORE_GETTERS(Poco::SharedPtr<server::CChatAPI>, ChatAPI, m_spChatAPI)
QV_CORE_GETTERS(Poco::SharedPtr<server::CNoticeAPI>, NoticeAPI, m_spNoticeAPI)
QV_CORE_GETTERS(Poco::SharedPtr<server::CInGameAPI>, InGameAPI, m_spInGameAPI)
QV_CORE_GETTERS(Poco::SharedPtr<QVFramework::IQVUserDefault>, UserDefault, m_spUserDefault)
QV_CORE_GETTERS(QVFramework::IQVLogger*, QVLogger, m_pQVLogger)
QV_CORE_GETTERS(Poco::SharedPtr<storage::CCoreManagerGroup>, CoreManagerGroup, m_spCoreManagerGroup)
QV_CORE_GETTERS(Poco::SharedPtr<storage::CStaticDataProcessor>, StaticDataProcessor, m_spStaticDataProcessor)
QV_CORE_GETTERS(Poco::SharedPtr<storage::CGameDataProcessor>, GameDataProcessor, m_spGameDataProcessor)
QV_CORE_GETTERS(QVFramework::IQVHttp*, QVHttp, m_pQVHttp)
QV_CORE_GETTERS(Poco::SharedPtr<XSEngineWrap>, XSEngine, m_spXSEngine)
QV_CORE_GETTERS(std::vector<int>, SupportedGambleIdList, m_vecSupportedGambleIdList)

#undef QV_CORE_GETTERS

} // namespace manager
} // namespace QVTemplate
