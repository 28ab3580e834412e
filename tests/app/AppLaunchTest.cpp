// The host's launch on the real core (one per process, so a binary of its own): the director,
// the core, the stashed push, the push token and the sounds across background and foreground.
#include "QVFramework/userdefault/IQVUserDefault.h"
#include "QVTemplate/manager/CAppsManager.h"
#include "QVTemplate/manager/CCoreExt.h"
#include "QVTemplate/storage/model/popup/CAndroidNotificationInfo.h"
#include "QVTemplate/task/dispatch/GLDispatcher.h"
#include "QVTemplate/controller/startup/CStartupControllerAbstract.h"
#include "QVTemplate/ui/CLoadingSceneAbstract.h"
#include "QVTemplate/controller/CLobbyControllerAbstract.h"
#include "QVTemplate/manager/CAndroidNotificationManager.h"
#include "QVTemplate/ui/CMainMenuSceneAbstract.h"
#include "app/CAppHost.h"
#include "blackjack/controller/CBJGameInvitationPopupController.h"
#include "blackjack/controller/CBJLobbyController.h"
#include "engine/layout/NodeLoaderLibrary.h"
#include "app/Config.h"
#include "blackjack/ui/CBJInGameScene.h"
#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/media/SoundEngine.h"
#include "jvmharness/StandInScript.h"
#include "keystore/KeyStore.h"
#include "testserver/GameApi.h"
#include "testserver/GameWorld.h"
#include "testserver/TestServer.h"

#include <Poco/File.h>
#include <Poco/TemporaryFile.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

using QVTemplate::manager::CCore;
using QVTemplate::manager::CCoreExt;

namespace {

// Launches the app once for the whole suite, because the core exists once per process.
// SetUpTestSuite prepares the surroundings, runs the host and waits for the start-up; the tests
// then look at what that single launch left behind. They share its state, so a change made by one
// test, such as another scene, is still there for the next.
class AppLaunch : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_dir = Poco::TemporaryFile::tempName() + "-launch";
        Poco::File(s_dir + "/cache").createDirectories();
        Poco::TemporaryFile::registerForDeletion(s_dir);
        keystore::KeyStore::SetDirectory(s_dir + "/keys");
        // Scripted answers for the Java classes the native code calls, looked up by method name.
        // They have to be ready before the launch, which already asks for the device token.
        s_device = new jvmharness::StandInScript("org/framework/qvdeviceutil/CQVDeviceUtilsCpp2java");
        s_device->Set("GetCacheDirectory", s_dir + "/cache");
        s_push = new jvmharness::StandInScript("org/qvframework/qvnotification/CQVNotificationCpp2Java");
        s_push->Reset();
        s_push->Set("token", "launch-device-token");
        s_server = new testserver::TestServer();
        s_api = &s_server->install<testserver::GameApi>();
        s_server->install<testserver::GameWorld>(*s_api);
        s_server->start();
        // Set after the server has started, because the address includes its port, and before the
        // host runs, so that the launch talks to the local server.
        Config::s_strApiScheme = "http";
        Config::s_strApiHost = "127.0.0.1:" + std::to_string(s_server->port());

        engine::Director::getInstance()->reset();
        // The glue: the surface exists, the engine gets its size, the host is made and run.
        engine::Director::getInstance()->getGLView()->setFrameSize(720, 1280);
        // A reward push that arrived before the core existed.
        QVTemplate::storage::CAndroidNotificationInfo::DeliverOrStash(
            [] { return false; }, [](const std::string&, bool, bool) {},
            R"({"nid":5,"mid":9,"re":4102444800})", false, false);
        // By now all that the tests compare against is in place: the server address, the token
        // answer, the frame size and the stashed push. The results are stored here and checked in
        // the first test.
        s_host = new CAppHost();
        s_launched = s_host->run();
        // The start-up and the store's product list the first scene begins are let finish, so no
        // answer from a Java thread arrives while the process takes its statics down.
        s_settled = Pump([] {
            // The running scene gives access to the start-up controller. In any other scene the
            // cast yields null and the condition stays false, so the wait ends at its time limit
            // and s_settled is false.
            auto* startup =
                dynamic_cast<QVTemplate::ui::CLoadingSceneAbstract*>(engine::Director::getInstance()->getRunningScene());
            Poco::AutoPtr<QVTemplate::controller::CStartupControllerAbstract> c =
                startup ? startup->GetStartupController() : Poco::AutoPtr<QVTemplate::controller::CStartupControllerAbstract>();
            return c && c->IsStartupDone() && c->IsProductListUpdated();
        });
    }
    static void TearDownTestSuite()
    {
        // The core and the host live until the process ends, as in the app.
        Pump([] { return QVTemplate::task::GLDispatcher::sharedGLDispatcher()->GetPendingCount() == 0; });
        delete s_server;
        s_server = nullptr;
    }

    // Steps the engine clock until the condition holds (bounded; a green run never gets near).
    static bool Pump(const std::function<bool()>& done, long milliseconds = 15000)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        // The condition is tested before the deadline, so one that already holds returns at once
        // without moving the engine clock.
        while (!done())
        {
            if (std::chrono::steady_clock::now() > end)
                return false;
            // Each turn moves the engine clock by one dispatcher tick. The short real sleep after
            // it gives the server and Java threads time to deliver, since they do not follow the
            // engine clock.
            engine::Director::getInstance()->advance(QVTemplate::task::GLDispatcher::kTickInterval);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    static std::string Key(QVFramework::EUserDefaultKey key)
    {
        std::string v;
        CCore::GetExisting()->GetUserDefault()->GetString(key, v);
        return v;
    }

    static std::string s_dir;
    static jvmharness::StandInScript* s_device;
    static jvmharness::StandInScript* s_push;
    static testserver::TestServer* s_server;
    static testserver::GameApi* s_api;
    static CAppHost* s_host;
    // Outcome of the launch and of the wait after it, kept so that a test can report a failure
    // under its own name.
    static bool s_launched;
    static bool s_settled;
};

std::string AppLaunch::s_dir;
jvmharness::StandInScript* AppLaunch::s_device = nullptr;
jvmharness::StandInScript* AppLaunch::s_push = nullptr;
testserver::TestServer* AppLaunch::s_server = nullptr;
testserver::GameApi* AppLaunch::s_api = nullptr;
CAppHost* AppLaunch::s_host = nullptr;
bool AppLaunch::s_launched = false;
bool AppLaunch::s_settled = false;

TEST_F(AppLaunch, SetsUpTheDirectorAndMakesTheGamesCore)
{
    EXPECT_TRUE(s_settled) << "the first scene is the start-up scene, and its start-up ran";
    EXPECT_TRUE(s_launched);
    EXPECT_EQ(CAppHost::GetInstance(), s_host);
    engine::Director* director = engine::Director::getInstance();
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60);
    EXPECT_FALSE(director->isDisplayStats());
    const engine::Size design = director->getGLView()->getDesignResolutionSize();
    EXPECT_FLOAT_EQ(design.width, 640);
    // The 720 x 1280 frame is narrower than 2:3, so the width stays 640 and the height becomes 640
    // * 1280 / 720 = 1137.78.
    EXPECT_NEAR(design.height, 1137.78, 0.01);
    EXPECT_EQ(director->getGLView()->getPolicy(), engine::GLView::Policy::ShowAll);
    Poco::AutoPtr<CCore> core = CCore::GetExisting();
    ASSERT_TRUE(core);
    // The cast proves that the launch made the extended core and not a plain CCore.
    EXPECT_NE(dynamic_cast<CCoreExt*>(core.get()), nullptr);
    // Running again must succeed without repeating the launch; the count of token requests, still
    // 1, shows that.
    EXPECT_TRUE(s_host->run());
    EXPECT_EQ(s_push->Calls("RequestDeviceToken"), 1) << "a second run does not launch again";
}

TEST_F(AppLaunch, TheLaunchInstallsTheGamesScreensBeforeTheFirstScene)
{
    // The hooks and layout classes are the game's once the host has launched.
    EXPECT_TRUE(engine::NodeLoaderLibrary::getShared()->isCustomClass("CBJProfilePicSprite"));
    EXPECT_TRUE(engine::NodeLoaderLibrary::getShared()->isCustomClass("CBJPlayerProfileDetailsLayer"));
    // The hook is a function pointer, so it is called and the type of the controller it makes is
    // checked. The invitation hook below is compared by address instead, which opens no popup.
    Poco::AutoPtr<QVTemplate::controller::CLobbyControllerAbstract> lobby =
        QVTemplate::ui::CMainMenuSceneAbstract::s_fpCreateLobbyController();
    EXPECT_NE(dynamic_cast<blackjack::controller::CBJLobbyController*>(lobby.get()), nullptr);
    EXPECT_EQ(QVTemplate::manager::CAndroidNotificationManager::s_fpCreateInvitePopupController,
              &blackjack::controller::CBJGameInvitationPopupController::CreateController);
}

TEST_F(AppLaunch, TheStashedPushIsActedOnOnceAndTheStashIsEmptied)
{
    // An empty stash means the push was consumed, so it cannot be acted on a second time.
    EXPECT_TRUE(QVTemplate::storage::CAndroidNotificationInfo::GetJsonMessage().empty());
    Poco::SharedPtr<QVTemplate::manager::CAppsManager> apps = CCore::GetExisting()->GetAppsManager();
    EXPECT_TRUE(apps->GetCanApnClaimReward());
    // The two numbers come from the JSON stashed before the launch, nid 5 and mid 9, so they show
    // that its content got through and not just the fact of a push.
    EXPECT_EQ(apps->GetNid(), 5);
    EXPECT_EQ(apps->GetMid(), 9);
}

TEST_F(AppLaunch, TheDeviceTokenIsRequestedAndReachesTheAppsManager)
{
    // Holds in whatever order the tests run, since a further run of the host does not ask for the
    // token again.
    EXPECT_EQ(s_push->Calls("RequestDeviceToken"), 1);
    // The token comes back on a Java thread and the apps manager sends it to the server.
    auto sent = [] {
        // Searches all requests the server has seen, as others arrive around this one. The count
        // test comes before at(), which would throw for a request without the field.
        for (const testserver::GameApi::Seen& s : s_api->seen())
            if (s.command == "notice/update_gcmdt" && s.fields.count("gcmdt") &&
                s.fields.at("gcmdt") == "launch-device-token")
                return true;
        return false;
    };
    // The request may not have been sent yet when this test starts, so the search is repeated
    // while the engine is stepped.
    EXPECT_TRUE(Pump(sent));
}

TEST_F(AppLaunch, BackgroundPausesTheSoundsAndTheForegroundResumesMusicOnlyWhenItIsOn)
{
    // The row at a table has to stay last: it replaces the running scene and nothing puts the
    // earlier one back, so a later row would be at the table too.
    struct Case
    {
        const char* name;
        int music; // key 12
        bool atTable;
        bool resumesMusic;
    } cases[] = {
        {"music on", 1, false, true},
        {"music off", 0, false, false},
        {"music on, at a table: the table starts its own", 1, true, false},
    };
    engine::SoundEngine* sound = engine::SoundEngine::getInstance();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CCore::GetExisting()->GetUserDefault()->SetInt(QVFramework::eUSERDEFAULT_MUSIC, c.music);
        if (c.atTable)
        {
            engine::Director::getInstance()->replaceScene(blackjack::ui::CBJInGameScene::scene());
            // The new scene takes over on the next step, so one is made before the app goes to the
            // background.
            engine::Director::getInstance()->step(1.0f / 60);
        }
        // Drops the calls recorded by the launch, by earlier rows and by the scene change, leaving
        // only those of this round trip.
        sound->clear();
        s_host->didEnterBackground();
        EXPECT_FALSE(engine::Director::getInstance()->isLoopRunning());
        s_host->willEnterForeground();
        EXPECT_TRUE(engine::Director::getInstance()->isLoopRunning());
        std::vector<std::string> ops;
        for (const engine::SoundEngine::Call& call : sound->calls())
            ops.push_back(call.op);
        // The whole list is compared in order, so an extra call fails as well as a missing one.
        // Effects are paused and resumed in each case; only the music's resume depends on the row,
        // and it comes before that of the effects.
        std::vector<std::string> expected = {"pauseBackgroundMusic", "pauseAllEffects"};
        if (c.resumesMusic)
            expected.push_back("resumeBackgroundMusic");
        expected.push_back("resumeAllEffects");
        EXPECT_EQ(ops, expected);
    }
}

} // namespace
