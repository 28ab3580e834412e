// The core service locator with the engine and bridge stand-ins: what it builds and in which
// state, the group it publishes, sound and vibration under the settings, its name tables and
// the server clock; and the managers it creates.
#include <gtest/gtest.h>

#include <Poco/File.h>

#include <fstream>

#include "LocatorSupport.h"
#include "QVFramework/logging/CConsoleLogger.h"
#include "QVFramework/shop/CQVShopServerApiUtils.h"
#include "QVFramework/userdefault/CQVUserDefault.h"
#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVFramework/util/QVUtility.h"
#include "QVFramework/util/Singleton.h"
#include "QVTemplate/manager/CAccountManager.h"
#include "QVTemplate/manager/CCoreExt.h"
#include "QVTemplate/manager/CFbManager.h"
#include "QVTemplate/manager/CGAManager.h"
#include "QVTemplate/manager/CGameInfoManager.h"
#include "QVTemplate/manager/CMessageManager.h"
#include "QVTemplate/manager/CSettingsManager.h"
#include "QVTemplate/server/CChatClientHandlerProxy.h"
#include "QVTemplate/server/CQVSocketHandler.h"
#include "QVTemplate/server/CQVSocketHandlerProxy.h"
#include "QVTemplate/task/dispatch/GLDispatcher.h"
#include "engine/base/Director.h"
#include "QVTemplate/server/api/CGeneralAPI.h"
#include "QVTemplate/server/api/CInGameAPI.h"
#include "QVTemplate/server/api/CItemAPI.h"
#include "QVTemplate/server/api/CPaymentAPI.h"
#include "QVTemplate/server/CQVServerData.h"
#include "QVTemplate/server/api/CServerAPIRequest.h"
#include "QVTemplate/server/api/CUserAPI.h"
#include "QVTemplate/storage/store/CCoreManagerGroup.h"
#include "QVTemplate/storage/getinfo/user/ISignedInRecords.h"
#include "QVTemplate/storage/store/CGameDataProcessor.h"
#include "QVTemplate/storage/store/CStaticDataProcessor.h"
#include "QVTemplate/utils/CSystemUtilFactory.h"
#include "android/ConsoleLog.h"
#include "app/Config.h"
#include "engine/media/SoundEngine.h"
#include "jvmharness/JvmHarness.h"
#include "jvmharness/StandInScript.h"
#include "keystore/KeyStore.h"
#include "testserver/GameApi.h"
#include "testserver/GameWorld.h"
#include "testserver/TestServer.h"

using namespace QVTemplate;
using namespace QVTemplate::manager;
using QVFramework::IQVUserDefault;

namespace
{

const char* const kDevice = "org/framework/qvdeviceutil/CQVDeviceUtilsCpp2java";

std::vector<std::string> Ops(const std::vector<engine::SoundEngine::Call>& calls)
{
    std::vector<std::string> ops;
    for (const auto& c : calls)
        ops.push_back(c.op + ":" + c.file + (c.loop ? ":loop" : ""));
    return ops;
}

} // namespace

// One core serves the whole suite, built in SetUpTestSuite. Tests share its stores, settings and
// clock, so whatever a test changes there is still changed in the next one unless it puts it back.
// SetUp resets just the recorded sound calls and the cache directory.
class CoreLocator : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_dir = new locatortest::ScratchDir;
        keystore::KeyStore::SetDirectory(s_dir->file("keys"));
        s_device = new jvmharness::StandInScript(kDevice);
        s_device->Set("GetCacheDirectory", s_dir->file("cache"));
        s_server = new testserver::TestServer();
        auto& api = s_server->install<testserver::GameApi>();
        s_server->install<testserver::GameWorld>(api);
        s_server->start();
        // The port is known once the server has started, so the host is set after that, and before
        // a core is built that passes it on.
        Config::s_strApiHost = "127.0.0.1:" + std::to_string(s_server->port());

        // First a core whose construction fails (its user-default store cannot be made under a
        // file); what it handed out must go with it, and a later core still comes up.
        std::ofstream(s_dir->file("blocked")) << "a file where the cache folder should be";
        // A directory cannot be made beneath a regular file, so creating the store at this path
        // has to fail.
        s_device->Set("GetCacheDirectory", s_dir->file("blocked") + "/cache");
        try
        {
            CCore::GetInstance<CCoreExt>();
        }
        catch (...)
        {
            // The outcome is recorded here and checked in a test of its own, because the real core
            // must be built afterwards in any case.
            s_failedBuild.threw = true;
        }
        // GetExisting looks without building. Asking GetInstance here would start another
        // construction and hide what the failed one left behind.
        s_failedBuild.existing = !CCore::GetExisting().isNull();
        s_failedBuild.initialized = CCore::GetIsInitialized();
        // The callback does nothing, since what matters is the returned value, which tells whether
        // any records were there to pass to it.
        s_failedBuild.recordsInstalled = storage::WithSignedInRecords([](storage::ISignedInRecords&) {});
        // Reads through the global account manager pointer: freed memory had the half-built core
        // left it set (the address sanitizer's tree stops here then).
        server::CServerAPIRequest::GetSignedInUser();
        s_device->Set("GetCacheDirectory", s_dir->file("cache"));

        // Capture starts right before the real build, and the log and sound list are cleared, so
        // the two saved start records contain nothing from the failed attempt.
        android::LogCapture::Enable(true);
        android::LogCapture::Clear();
        engine::SoundEngine::getInstance()->clear();
        s_core = CCore::GetInstance<CCoreExt>();
        // Copied at once, because SetUp clears the recorded sounds before each test and later work
        // adds to the log.
        s_startLog = android::LogCapture::Text();
        s_startSounds = Ops(engine::SoundEngine::getInstance()->calls());
    }
    static void TearDownTestSuite()
    {
        // The core lives until the process ends, as in the app.
        delete s_server;
        s_server = nullptr;
    }
    // Runs before each test. Sounds recorded by the previous test would otherwise appear in the
    // exact lists compared here.
    void SetUp() override
    {
        engine::SoundEngine::getInstance()->clear();
        s_device->Set("GetCacheDirectory", s_dir->file("cache"));
    }

    // Hands out the core's live store, not a copy, so a value written through it is what the
    // core's sound and vibration calls then read.
    static Poco::SharedPtr<IQVUserDefault> Store() { return s_core->GetUserDefault(); }

    static locatortest::ScratchDir* s_dir;
    static jvmharness::StandInScript* s_device;
    static testserver::TestServer* s_server;
    static CCoreExtPtr s_core;
    static std::string s_startLog;
    static std::vector<std::string> s_startSounds;
    // What was seen right after the failed construction. It has to be saved, since by the time a
    // test runs a working core exists and these questions would get other answers.
    static struct FailedBuild
    {
        bool threw = false, existing = false, initialized = false, recordsInstalled = false;
    } s_failedBuild;
};

locatortest::ScratchDir* CoreLocator::s_dir = nullptr;
jvmharness::StandInScript* CoreLocator::s_device = nullptr;
testserver::TestServer* CoreLocator::s_server = nullptr;
CCoreExtPtr CoreLocator::s_core;
std::string CoreLocator::s_startLog;
std::vector<std::string> CoreLocator::s_startSounds;
CoreLocator::FailedBuild CoreLocator::s_failedBuild;

// Reads the flags saved during suite setup. The last check uses the live core and shows that a
// failed attempt does not prevent a later one.
TEST_F(CoreLocator, ACoreWhoseConstructionFailsLeavesNothingBehind)
{
    EXPECT_TRUE(s_failedBuild.threw);
    EXPECT_FALSE(s_failedBuild.existing);
    EXPECT_FALSE(s_failedBuild.initialized);
    EXPECT_FALSE(s_failedBuild.recordsInstalled) << "the records of a freed account manager";
    EXPECT_TRUE(s_core) << "the next core comes up";
}

TEST_F(CoreLocator, BuildsEveryServiceAndItsStoresInTheCacheDirectory)
{
    ASSERT_TRUE(s_core);
    EXPECT_TRUE(CCore::GetIsInitialized());
    // Both forms must give the existing object. The plain call names no type, so it depends on the
    // core that was already built as CCoreExt.
    EXPECT_EQ(CCore::GetInstance().get(), s_core.get());
    EXPECT_EQ(CCore::GetInstance<CCoreExt>().get(), s_core.get());

    for (const char* file : {"UserDefault.db", "static.db", "game.db"})
        EXPECT_TRUE(Poco::File(s_dir->file("cache") + "/" + file).exists()) << file;

    // The logger: one, owned by its holder, at the configured level.
    QVFramework::IQVLogger* installed =
        QVFramework::Singleton<QVFramework::QVLoggerUtil>::Instance()->GetQVLogger();
    // Fatal on null because the checks after it assume that an installed logger exists.
    ASSERT_NE(installed, nullptr);
    EXPECT_EQ(s_core->GetQVLogger(), installed);
    EXPECT_EQ(QVFramework::CConsoleLogger::CurrentLevel(), 3);
    EXPECT_NE(s_startLog.find("is release"), std::string::npos);

    // Sound id 2 is preloaded once the core is up.
    EXPECT_EQ(s_startSounds,
              (std::vector<std::string>{"preloadEffect:media/sound/common/Universal_Button.mp3"}));

    EXPECT_EQ(s_core->GetSupportedGambleIdList(), std::vector<int>{2});
    EXPECT_FALSE(s_core->IsAllInOne());
    // GetSocietyAPI gives a raw pointer and is compared with nullptr, while the others are handles
    // turned into bool. The loop sees plain values without names, so a failure here says that a
    // service is missing but not which one.
    for (bool has :
         {bool(s_core->GetAccountManager()), bool(s_core->GetMessageManager()),
          bool(s_core->GetTaskManager()), bool(s_core->GetSettingsManager()),
          bool(s_core->GetGameInfoManager()), bool(s_core->GetGAManager()), bool(s_core->GetPaymentAPI()),
          bool(s_core->GetUserAPI()), s_core->GetSocietyAPI() != nullptr, bool(s_core->GetGeneralAPI()),
          bool(s_core->GetMiniGameAPI()), bool(s_core->GetItemAPI()), bool(s_core->GetChatAPI()),
          bool(s_core->GetNoticeAPI()), bool(s_core->GetInGameAPI()), bool(s_core->GetUserDefault()),
          bool(s_core->GetCoreManagerGroup()), bool(s_core->GetStaticDataProcessor()),
          bool(s_core->GetGameDataProcessor())})
        EXPECT_TRUE(has);

    // The settings were loaded as soon as the store existed: every key is there.
    for (QVFramework::EUserDefaultKey key :
         {QVFramework::eUSERDEFAULT_GAME_SPEED_HIGH, QVFramework::eUSERDEFAULT_MUSIC,
          QVFramework::eUSERDEFAULT_SOUND_EFFECTS, QVFramework::eUSERDEFAULT_VIBRATION,
          QVFramework::eUSERDEFAULT_NOTIFICATION, QVFramework::eUSERDEFAULT_AUTO_BUY_IN})
    {
        // Just the return value is checked: the key must be stored, whether its value is true or
        // false.
        bool value = false;
        EXPECT_TRUE(Store()->GetBool(key, value)) << key;
    }

    // Requests read the token from the core's store and put its user into "user_info".
    EXPECT_EQ(server::CQVServerData::GetUserDefaultStore().get(), Store().get());
    // Compares addresses, so an equal copy of the user would not pass. Requests have to see
    // changes made to the account manager's own user.
    EXPECT_EQ(server::CServerAPIRequest::GetSignedInUser().get(),
              s_core->GetAccountManager()->GetCurrentUser().get());
}

TEST_F(CoreLocator, GroupHandsOutTheCoresOwnObjects)
{
    Poco::SharedPtr<storage::CCoreManagerGroup> group = s_core->GetCoreManagerGroup();
    // A const view of the same group, used to ask for the HTTP client through const access. The
    // two forms are checked against different sources: this one against the core's client, the
    // other against the one held by the QVUtility singleton.
    const storage::CCoreManagerGroup& readOnly = *group;
    EXPECT_EQ(group->GetUserDefault().get(), Store().get());
    EXPECT_EQ(group->GetQVLogger(), s_core->GetQVLogger());
    EXPECT_EQ(group->GetAccountManager().get(), s_core->GetAccountManager().get());
    EXPECT_EQ(group->GetMessageManager().get(), s_core->GetMessageManager().get());
    EXPECT_EQ(group->GetPaymentAPI().get(), s_core->GetPaymentAPI().get());
    EXPECT_EQ(group->GetUserAPI().get(), s_core->GetUserAPI().get());
    EXPECT_EQ(group->GetGeneralAPI().get(), s_core->GetGeneralAPI().get());
    EXPECT_EQ(group->GetTaskManager().get(), s_core->GetTaskManager().get());
    EXPECT_EQ(group->GetGameDataProcessor().get(), s_core->GetGameDataProcessor().get());
    EXPECT_EQ(group->GetInGameAPI().get(), s_core->GetInGameAPI().get());
    EXPECT_EQ(group->GetGAManager().get(), s_core->GetGAManager().get());
    EXPECT_EQ(group->GetItemAPI().get(), s_core->GetItemAPI().get());
    EXPECT_EQ(readOnly.GetQVHttp(), s_core->GetQVHttp());
    // Never published: readers ask the core.
    EXPECT_TRUE(group->GetFbManager().isNull());
    EXPECT_TRUE(group->GetInGameManager().isNull());
    EXPECT_EQ(group->GetQVHttp(), QVFramework::Singleton<QVFramework::QVUtility>::Instance()->GetQVHttp());
}

namespace
{

// Notes opened connections with their ids and ignores all other events. It is held by an AutoPtr
// in the test, unlike the chat recorder, which lives on the stack.
class OpenRecorder : public server::CQVSocketHandler
{
public:
    void OnReceiveMessage(Json::Value&) override {}
    void OnReceiveInvalidMessage(const std::string&) override {}
    void OnFailWithError(ESocketError, const long long&) override {}
    void OnConnectDidOpen(const long long& rid) override { events.push_back("open:" + std::to_string(rid)); }
    std::vector<std::string> events;
};

// Records logins in the order they arrive. The id in the text shows which of the two chat proxies
// a login came through.
class LoginRecorder : public QVFramework::IQVChatClientHandler
{
public:
    void OnReceiveMessage(MessageParam&) override {}
    void OnFailWithError(EQVChatClientError, const long long&) override {}
    void OnLoginComplete(const long long& rid) override { events.push_back("login:" + std::to_string(rid)); }
    void OnLogoutComplete(const long long&) override {}
    void OnReconnecting(const long long&) override {}
    std::vector<std::string> events;
};

} // namespace

TEST_F(CoreLocator, ProxiesWithoutAManagerDeliverThroughTheCores)
{
    Poco::AutoPtr<OpenRecorder> socketHandler(new OpenRecorder);
    // Declared outside the block so that it outlives both chat proxies, which were given its bare
    // address.
    LoginRecorder chatHandler;
    {
        server::CQVSocketHandlerProxy socketProxy(socketHandler.get());
        // One chat proxy comes from the factory function and the next from the plain constructor.
        // Neither is given a message manager, and both must still deliver.
        Poco::SharedPtr<server::CChatClientHandlerProxy> chatProxy =
            server::CChatClientHandlerProxy::MakeClientProxy(&chatHandler);
        Poco::SharedPtr<server::CChatClientHandlerProxy> plainChat(new server::CChatClientHandlerProxy(&chatHandler));
        socketProxy.OnConnectDidOpen(4);
        chatProxy->OnLoginComplete(9);
        plainChat->OnLoginComplete(10);
        // The calls above reach the handlers through engine ticks. The loop ends as soon as one
        // socket event and two logins are in, and after 100 ticks at the latest, so a lost event
        // fails the comparison below and does not hang the test. It runs inside the block to keep
        // the proxies alive while they deliver.
        for (int i = 0; i < 100 && (socketHandler->events.size() < 1 || chatHandler.events.size() < 2); ++i)
            engine::Director::getInstance()->advance(task::GLDispatcher::kTickInterval);
    }
    EXPECT_EQ(socketHandler->events, std::vector<std::string>{"open:4"});
    EXPECT_EQ(chatHandler.events, (std::vector<std::string>{"login:9", "login:10"}));
}

TEST_F(CoreLocator, ShopIsGivenTheGameApiAddressUserAgentAndMode)
{
    using QVFramework::CQVShopServerApiUtils;
    EXPECT_EQ(CQVShopServerApiUtils::GetServerApiScheme(), Config::s_strApiScheme);
    EXPECT_EQ(CQVShopServerApiUtils::GetServerApiHost(), Config::s_strApiHost);
    EXPECT_EQ(CQVShopServerApiUtils::GetServerApiPath(), "/api/dlv_api.php");
    // Compared with the system utilities' own value because the text depends on the platform. The
    // check after the mode-independent fields would mean little if both sides were empty, so
    // emptiness is tested separately.
    EXPECT_EQ(CQVShopServerApiUtils::GetUserAgent(),
              utils::CSystemUtilFactory::GetSystemUtils()->GetUserAgent());
    EXPECT_FALSE(CQVShopServerApiUtils::GetUserAgent().empty());
    EXPECT_EQ(CQVShopServerApiUtils::GetGetInfo(), "");
    EXPECT_EQ(CQVShopServerApiUtils::GetMode(), Config::s_iQVShopMode);
}

TEST_F(CoreLocator, SharedHttpClientIsStarted)
{
    s_server->reply("/ping", testserver::Reply::text("pong"));
    QVFramework::IQVHttp* http = s_core->GetQVHttp();
    ASSERT_NE(http, nullptr);
    // No event handler is passed, so the returned job is the way to learn that the request has
    // ended.
    QVFramework::JobOutput job = http->Send(s_server->url("/ping"), QVFramework::IQVHttp::QVFieldMap(),
                                            QVFramework::IQVHttp::QVHttpEventPtr());
    // A client that was not started would accept the request and leave it lying, so the wait has a
    // limit and its failure is fatal.
    ASSERT_TRUE(job.tryWait(10000));
    // Asks the server's side, which shows that the request really went out, and did so once.
    EXPECT_EQ(s_server->requests("/ping").size(), 1u);
}

TEST_F(CoreLocator, MusicEffectsAndVibrationFollowTheSettingsKeys)
{
    // Expected engine calls for one combination of the two settings. The music setting governs
    // playing and resuming, and the effects setting governs both PlaySound calls. Pausing goes
    // through in all four rows, so with both settings off it is the one call left.
    struct Case
    {
        bool music, effects;
        std::vector<std::string> calls;
    } cases[] = {
        {true,
         true,
         {"playBackgroundMusic:media/sound/BJInGame/BJ_BGM.mp3:loop",
          "playEffect:media/sound/common/Universal_Button.mp3", "resumeBackgroundMusic:",
          "pauseBackgroundMusic:", "playEffect:media/sound/BJInGame/In_Game_07_Gift.mp3:loop"}},
        {false,
         true,
         {"playEffect:media/sound/common/Universal_Button.mp3",
          "pauseBackgroundMusic:", "playEffect:media/sound/BJInGame/In_Game_07_Gift.mp3:loop"}},
        {true,
         false,
         {"playBackgroundMusic:media/sound/BJInGame/BJ_BGM.mp3:loop",
          "resumeBackgroundMusic:", "pauseBackgroundMusic:"}},
        {false, false, {"pauseBackgroundMusic:"}},
    };
    for (const Case& c : cases)
    {
        // Written straight to the store and not through the settings manager, which would start or
        // stop music itself. The engine's record is cleared after both writes.
        Store()->SetBool(QVFramework::eUSERDEFAULT_MUSIC, c.music);
        Store()->SetBool(QVFramework::eUSERDEFAULT_SOUND_EFFECTS, c.effects);
        engine::SoundEngine::getInstance()->clear();
        s_core->PlayBgMusic(1);
        s_core->PlaySound(2, false);
        s_core->ResumeBgMusic();
        s_core->PauseBgMusic();
        // Sound 2006 is asked for with looping and sound 2 without it, so the lists also show that
        // the flag is passed on.
        s_core->PlaySound(2006, true);
        EXPECT_EQ(Ops(engine::SoundEngine::getInstance()->calls()), c.calls) << c.music << c.effects;
    }

    // The calls without a setting check, and an id without a file.
    Store()->SetBool(QVFramework::eUSERDEFAULT_SOUND_EFFECTS, true);
    engine::SoundEngine::getInstance()->clear();
    // Id 5 has no file, yet the call still reaches the engine with an empty path and is not
    // filtered out before that.
    s_core->PlaySound(5, false);
    s_core->StopBgMusic();
    s_core->StopSound();
    s_core->PauseAllSound();
    s_core->ResumeAllSound();
    s_core->UnloadSound(13);
    EXPECT_EQ(Ops(engine::SoundEngine::getInstance()->calls()),
              (std::vector<std::string>{
                  "playEffect:", "stopBackgroundMusic:", "stopAllEffects:", "pauseAllEffects:",
                  "resumeAllEffects:", "unloadEffect:media/sound/common/Reward_Center_3_Spin.mp3"}));

    for (bool vibration : {false, true})
    {
        Store()->SetBool(QVFramework::eUSERDEFAULT_VIBRATION, vibration);
        // The counter keeps running for the whole suite, so the difference is checked and not the
        // total.
        const int before = s_device->Calls("Vibrate");
        s_core->Vibrate();
        EXPECT_EQ(s_device->Calls("Vibrate") - before, vibration ? 1 : 0);
    }

    // Toggling music through the settings stores the key and starts or stops the music.
    Poco::SharedPtr<CSettingsManager> settings = s_core->GetSettingsManager();
    // Gives the toggles a known starting point. The record is cleared afterwards, so a sound call
    // caused by this line does not count.
    settings->SetIsGameMusicOn(true);
    engine::SoundEngine::getInstance()->clear();
    settings->ToggleGameMusic();
    // Starts as the opposite of the expected value, so a read that reports success without writing
    // would be caught. The same holds for the second read, which starts from false and expects
    // true.
    bool stored = true;
    EXPECT_TRUE(Store()->GetBool(QVFramework::eUSERDEFAULT_MUSIC, stored));
    EXPECT_FALSE(stored);
    settings->ToggleGameMusic();
    EXPECT_TRUE(Store()->GetBool(QVFramework::eUSERDEFAULT_MUSIC, stored));
    EXPECT_TRUE(stored);
    // Two toggles from the on state give one stop followed by one looped start, with nothing in
    // between.
    EXPECT_EQ(Ops(engine::SoundEngine::getInstance()->calls()),
              (std::vector<std::string>{"stopBackgroundMusic:",
                                        "playBackgroundMusic:media/sound/BJInGame/BJ_BGM.mp3:loop"}));
    // Other tests share this store. It is left with effects on, music on from the second toggle
    // and vibration on from the last pass of the loop above.
    Store()->SetBool(QVFramework::eUSERDEFAULT_SOUND_EFFECTS, true);
}

TEST_F(CoreLocator, SoundAndAnalyticsNameTables)
{
    // Pairs a sound id with the file the core should name. Ids 3, 10 and 2001 lie right beside
    // used ones and must give an empty name, so a table that is off by one is noticed.
    struct Sound
    {
        int id;
        const char* game;
    } sounds[] = {
        {1, "media/sound/BJInGame/BJ_BGM.mp3"},
        {2, "media/sound/common/Universal_Button.mp3"},
        {3, ""},
        {10, ""},
        {11, "media/sound/common/Reward_Center_1_Scratchers.mp3"},
        {12, "media/sound/common/Reward_Center_2_Golden_Goal.mp3"},
        {13, "media/sound/common/Reward_Center_3_Spin.mp3"},
        {14, "media/sound/common/Reward_Center_4_Win.mp3"},
        {2002, "media/sound/BJInGame/In_Game_01_Your_turn.mp3"},
        {2003, "media/sound/BJInGame/In_Game_03_Put_Bet.mp3"},
        {2004, "media/sound/BJInGame/In_Game_04_Deal_Card.mp3"},
        {2005, "media/sound/BJInGame/In_Game_05_Turn_Card.mp3"},
        {2006, "media/sound/BJInGame/In_Game_07_Gift.mp3"},
        {2001, ""},
    };
    for (const Sound& s : sounds)
        EXPECT_EQ(s_core->GetSoundFile(s.id), s.game) << s.id;

    // Covers the gaps at 3 and 5 as well as 0 and 10 on either side of the used range. Unused ids
    // give an empty text.
    const std::pair<int, const char*> categories[] = {
        {0, ""},       {1, "Upsell"},  {2, "Xsell"}, {3, ""}, {4, "rategame"}, {5, ""}, {6, "Connections"},
        {7, "Others"}, {8, "In-game"}, {9, "Shop"},  {10, ""}};
    for (const auto& c : categories)
        EXPECT_EQ(s_core->GetGACatStr(c.first), c.second) << c.first;
    // The names differ in letter case and style, as in "Open-Xsell-pop" and "Click-xsell-pop", and
    // are compared exactly. Ids 0, 18 and -1 check the values just outside the table and a
    // negative one.
    const std::pair<int, const char*> actions[] = {{0, ""},
                                                   {1, "Open-chip-shop"},
                                                   {2, "Click-BuyIn"},
                                                   {3, "Click-Buy-Chips"},
                                                   {4, "pop-IAP"},
                                                   {5, "Open-upsell-pop"},
                                                   {6, "Click-upsell-pop"},
                                                   {7, "Click-package-boost"},
                                                   {8, "Open-Xsell-pop"},
                                                   {9, "Click-xsell-pop"},
                                                   {10, "Open-no-network"},
                                                   {11, "Open-last-result"},
                                                   {12, "click-500-bonus"},
                                                   {13, "play-time"},
                                                   {14, "add-friends"},
                                                   {15, "rate-level3"},
                                                   {16, "rate-followup"},
                                                   {17, "rate-setting"},
                                                   {18, ""},
                                                   {-1, ""}};
    for (const auto& a : actions)
        EXPECT_EQ(s_core->GetGAActionStr(a.first), a.second) << a.first;
}

TEST_F(CoreLocator, ServerClockAdvancesWithTheLocalClock)
{
    Poco::Timestamp local(Poco::Timestamp::fromEpochTime(1700000000));
    // The core keeps a function that refers to a variable of this test. The clock must be put back
    // before the test returns, because the core outlives it.
    s_core->SetLocalClock([&local] { return local; });
    EXPECT_EQ(s_core->GetServerTime().timestamp(), local); // before any update: local time

    const Poco::DateTime server(2030, 1, 2, 3, 4, 5);
    // From here on the core answers with this time plus whatever the local clock has moved since.
    s_core->UpdateServerTime(server);
    EXPECT_EQ(s_core->GetServerTime(), server);
    // Ten local seconds turn the server time 03:04:05 into 03:04:15, although the two clocks are
    // years apart.
    local += 10 * Poco::Timespan::SECONDS;
    EXPECT_EQ(s_core->GetServerTime(), server + Poco::Timespan(10, 0));

    // A second update replaces the first one. It is made after the local clock has moved, so the
    // ten seconds already counted must not be added to the new time.
    s_core->UpdateServerTime(Poco::Timestamp::fromEpochTime(1900000000));
    EXPECT_EQ(s_core->GetServerTime().timestamp().epochTime(), 1900000000);
    // Drops the function that refers to the local variable above and returns the shared core to
    // its normal clock.
    s_core->SetLocalClock(CCoreExt::LocalClock());
}

TEST_F(CoreLocator, GameInfoComesFromTheCoresStaticStore)
{
    Poco::SharedPtr<CGameInfoManager> info = s_core->GetGameInfoManager();
    // Before the start has filled the store.
    EXPECT_TRUE(info->GetTrophyList()->empty());
    // An unknown level gives an object whose level is 0 and not a null pointer, so callers can use
    // the result without a check.
    EXPECT_EQ(info->GetLevelByLvl(2)->GetLevel(), 0);

    // Fills the store that the manager reads from, using data fetched from the test server. The
    // fill must return 0, or none of the checks below would mean anything, so a failure ends the
    // test.
    ASSERT_EQ(locatortest::FillStaticStore(*s_core->GetStaticDataProcessor(),
                                           locatortest::FetchStaticData(Config::s_strApiHost)),
              0);
    EXPECT_EQ(info->GetTrophyList()->size(), 2u);
    EXPECT_EQ(info->GetItemMap()->size(), 6u);
    EXPECT_EQ(info->GetItemByItemId(5)->GetName(), "Champagne");
    // No item 77 is stored, and the answer is an item with iid 0, in the same way as for a missing
    // level.
    EXPECT_EQ(info->GetItemByItemId(77)->GetIid(), 0);
    EXPECT_EQ(info->GetLevelByLvl(2)->GetTitle(), "Dealer's Friend");
    // Compared with a float tolerance because 1.1 has no exact binary form. VIP level 8 gives 1.0,
    // which leaves a multiplied amount unchanged.
    EXPECT_FLOAT_EQ(info->GetVip(1)->GetMulti(), 1.1f);
    EXPECT_FLOAT_EQ(info->GetVip(8)->GetMulti(), 1.0f);

    std::string name = "untouched";
    long long noticeMin = -1;
    int type = -1;
    // Returns the room and also writes three of its fields into the arguments. The starting values
    // differ from the stored ones, so a field that was not written would show.
    Json::Value room = info->GetRoomInfo(name, noticeMin, type, 2, 3);
    EXPECT_EQ(room["name"].asString(), "High Stakes");
    EXPECT_EQ(name, "High Stakes");
    EXPECT_EQ(noticeMin, 100000);
    EXPECT_EQ(type, 2);
    // Reset so that a write during the failed lookup that follows can be seen.
    name = "untouched";
    EXPECT_TRUE(info->GetRoomInfo(name, noticeMin, type, 1, 1).isNull()); // gamble id 1 is not stored
    EXPECT_EQ(name, "untouched");
}

// Needs no core, since FindRoom is static and searches the JSON it is handed.
TEST(GameInfoRooms, FirstMatchAndMissingRoomIds)
{
    Json::Value rooms;
    // Rooms are grouped under the gamble id as a text key. The data holds an entry without a rid,
    // two entries that share rid 4, and under "3" a single object where the other key has a list.
    Json::Reader().parse(
        R"({"2": [{"name": "no id"}, {"rid": 4, "name": "first", "type": 1, "notice_min_req": 5000000000},
                                   {"rid": 4, "name": "second"}], "3": {"rid": 1}})",
        rooms);
    // The rows stand for the first of two equal ids, an entry without a rid matched by room id 0,
    // an unknown room, an unknown gamble id, and a value that is not a list. The last three must
    // find nothing.
    struct Case
    {
        int gambleId, roomId;
        const char* name; // null: no match, outputs untouched
    } cases[] = {{2, 4, "first"}, {2, 0, "no id"}, {2, 9, nullptr}, {7, 4, nullptr}, {3, 1, nullptr}};
    for (const Case& c : cases)
    {
        std::string name = "keep";
        long long noticeMin = -1;
        int type = -1;
        Json::Value room = CGameInfoManager::FindRoom(rooms, name, noticeMin, type, c.gambleId, c.roomId);
        if (c.name)
        {
            EXPECT_EQ(name, c.name);
            EXPECT_EQ(room["name"].asString(), c.name);
        }
        else
        {
            EXPECT_TRUE(room.isNull()) << c.gambleId << "/" << c.roomId;
            EXPECT_EQ(name, "keep");
            EXPECT_EQ(noticeMin, -1);
        }
    }
    std::string name;
    long long noticeMin = 0;
    int type = 0;
    CGameInfoManager::FindRoom(rooms, name, noticeMin, type, 2, 4);
    // Five billion does not fit in 32 bits, so this fails if the value passes through an int on
    // its way.
    EXPECT_EQ(noticeMin, 5000000000LL);
    EXPECT_EQ(type, 1);

    // Built without a store or a core, which is enough because the tier names do not depend on
    // loaded data. Ids 0 and 6 lie just outside the five tiers and give an empty name.
    CGameInfoManager info;
    const std::pair<int, const char*> tiers[] = {{0, ""},         {1, "Bronze"},  {2, "Sliver"}, {3, "Gold"},
                                                 {4, "Platinum"}, {5, "Diamond"}, {6, ""}};
    for (const auto& t : tiers)
        EXPECT_EQ(info.GetVipNameById(t.first), t.second) << t.first;
}
