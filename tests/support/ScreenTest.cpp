/*
 * Runs the app's screens without a display against a test server in the same process.
 * SetUpTestSuite starts a new server, points the settings at its port and, the first time, makes
 * the one core; SetUp then gives each test a reset director, a new popup queue and a plain base
 * scene. Tests move the engine themselves through Frames, Advance or the two pumps, which also
 * deliver what the worker threads have queued. Both teardown steps give running requests time to
 * end, so that they do not spill into the next test or outlive their server.
 */
#include "support/ScreenTest.h"

#include "QVTemplate/controller/CPopupQueueController.h"
#include "QVTemplate/server/api/CUserAPI.h"
#include "QVTemplate/server/CQVServerCommunicator.h"
#include "QVTemplate/server/CQVServerData.h"
#include "QVTemplate/storage/action/user/CActionUserLogin.h"
#include "QVTemplate/task/CTaskOperatorImplAndroid.h"
#include "QVTemplate/task/CWorkerContainer.h"
#include "QVTemplate/task/dispatch/GLDispatcher.h"
#include "QVTemplate/ui/base/RegisterTemplateLoaders.h"
#include "app/RegisterLoader.h"
#include "QVTemplate/ui/base/layer/CPopupLayer.h"
#include "QVTemplate/utils/CWallClock.h"
#include "app/Config.h"
#include "engine/base/Assets.h"
#include "engine/base/Director.h"
#include "engine/debug/MessageBox.h"
#include "engine/debug/SceneDump.h"
#include "engine/layout/NodeLoaderLibrary.h"
#include "engine/media/SoundEngine.h"
#include "engine/nodes/NodeFinder.h"
#include "engine/touch/TouchDispatcher.h"
#include "keystore/KeyStore.h"

#include <Poco/File.h>
#include <Poco/Path.h>

#include <chrono>
#include <iostream>
#include <cstdlib>
#include <thread>

namespace screentest
{

using QVTemplate::task::GLDispatcher;

Poco::AutoPtr<QVTemplate::manager::CCoreExt> ScreenTest::s_core;
Poco::AutoPtr<QVTemplate::manager::CCoreExt> (*ScreenTest::s_fpMakeCore)() = []
{ return QVTemplate::manager::CCore::GetInstance<QVTemplate::manager::CCoreExt>(); };
testserver::TestServer* ScreenTest::s_server = nullptr;
testserver::GameApi* ScreenTest::s_api = nullptr;
testserver::GameWorld* ScreenTest::s_world = nullptr;
jvmharness::StandInScript* ScreenTest::s_analytics = nullptr;
jvmharness::StandInScript* ScreenTest::s_system = nullptr;
std::string* ScreenTest::s_dir = nullptr;

void ScreenTest::SetUpTestSuite()
{
    if (!s_dir)
    {
        std::string pattern = Poco::Path::temp() + "felthaven-screens-XXXXXX";
        // mkdtemp replaces the X characters in pattern's own buffer, so pattern holds the real
        // path afterwards; if it fails, the plain temp directory is used.
        s_dir = new std::string(mkdtemp(&pattern[0]) ? pattern : Poco::Path::temp());
        keystore::KeyStore::SetDirectory(*s_dir + "/keys");
    }
    if (!s_system)
        s_system = new jvmharness::StandInScript("org/framework/qvdeviceutil/CQVDeviceUtilsCpp2java");
    if (!s_analytics)
        s_analytics =
            new jvmharness::StandInScript("org/qvframework/qvgoogleanalytics/CQVGoogleAnalyticsCpp2Java");
    s_system->Set("GetCacheDirectory", *s_dir + "/cache");
    s_server = new testserver::TestServer();
    s_api = &s_server->install<testserver::GameApi>();
    s_world = &s_server->install<testserver::GameWorld>(*s_api);
    s_server->start();
    // Set again for each suite, since each suite starts its own server on its own port, and set
    // before the core is made, because start-up tasks read these settings.
    Config::s_strApiScheme = "http";
    Config::s_strApiHost = "127.0.0.1:" + std::to_string(s_server->port());
    // One core per process, as in the app; analytics on so its events reach the stand-in.
    if (s_core.isNull())
    {
        Config::s_strGATrackingId = "UA-screens";
        s_core = s_fpMakeCore();
    }
}

namespace
{
// Lets the request tasks still on the workers end (bounded): their replies belong to the
// test that sent them.
void AwaitWorkers(std::chrono::seconds limit)
{
    // A steady clock, so a change of system time cannot stretch the bound. When time runs out the
    // function simply returns, so callers must not take its return as proof that the workers are
    // idle.
    const auto bound = std::chrono::steady_clock::now() + limit;
    auto busy = []
    {
        for (auto* worker :
             QVTemplate::task::CWorkerContainer::GetWorkers(QVTemplate::task::TASK_TYPE_GENERAL))
            if (worker->TaskCount() != 0)
                return true;
        return false;
    };
    while (busy() && std::chrono::steady_clock::now() < bound)
        std::this_thread::yield();
}
} // namespace

void ScreenTest::TearDownTestSuite()
{
    // A start-up or request task of this suite may still be on a worker: it ends before the
    // server it talks to goes and before the next suite rewrites the settings it reads.
    AwaitWorkers(std::chrono::seconds(10));
    engine::Director::getInstance()->reset();
    delete s_server;
    s_server = nullptr;
    s_api = nullptr;
    s_world = nullptr;
}

void ScreenTest::SetUp()
{
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    director->setAnimationInterval(1.0 / 60.0);
    engine::Assets::setRoot(FELTHAVEN_SOURCE_DIR "/assets");
    GLDispatcher::sharedGLDispatcher()->Initialize();
    QVTemplate::controller::CPopupQueueController::ResetInstance();
    QVTemplate::controller::CPopupQueueController::GetInstance();
    QVTemplate::ui::RegisterTemplateLoaders();
    // The app's layout files also name the game's classes (the profile's details tabs); the app
    // registers them at launch.
    RegisterGameLoaders(engine::NodeLoaderLibrary::getShared());
    QVTemplate::utils::CWallClock::Set(nullptr);
    engine::MessageBox::clear();
    engine::SoundEngine::getInstance()->clear();
    // s_system is left as it is, because its cache directory answer is given once per suite and
    // not again for each test.
    s_analytics->Reset();
    s_api->clearSeen();
    s_api->clearMisbehaviour();
    director->runWithScene(QVTemplate::ui::CBaseScene::MakeScene<QVTemplate::ui::CBaseScene>());
    Frames(1);
}

// The order matters: workers are waited for before the queue is drained, because a task that ends
// may still queue a completion. The drain stops after 100 ticks, so completions that queue others
// cannot keep it going forever.
void ScreenTest::TearDown()
{
    // The scene goes first, and its popups with it, so that the count checked next shows only
    // popups that were left over.
    engine::Director::getInstance()->reset();
    EXPECT_EQ(QVTemplate::ui::CPopupLayer::s_iRefCount, 0) << "a popup was left counted";
    QVTemplate::utils::CWallClock::Set(nullptr);
    engine::Assets::resetRoot();
    // Every test signs the same device in again, which gives its player a new login token: a
    // request of this test answered after that would carry a token the server no longer knows,
    // and its reply would send the next test's user back to log-in. Its replies come now.
    AwaitWorkers(std::chrono::seconds(5));
    // Completions still queued for controllers of this test are dropped with them.
    for (int i = 0; i < 100 && GLDispatcher::sharedGLDispatcher()->GetPendingCount() > 0; ++i)
        GLDispatcher::sharedGLDispatcher()->DispatchATask(GLDispatcher::kTickInterval);
}

void ScreenTest::Frames(int n)
{
    for (int i = 0; i < n; ++i)
        engine::Director::getInstance()->step(1.0f / 60);
}

void ScreenTest::Advance(double seconds)
{
    engine::Director::getInstance()->advance(seconds);
}

// Moves the engine clock only when a completion is pending, so timers and animations stand still
// otherwise; use PumpFrames for a condition that needs frames to pass. The limit is real time, not
// engine time.
bool ScreenTest::Pump(const std::function<bool()>& done, long milliseconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!done())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        if (GLDispatcher::sharedGLDispatcher()->GetPendingCount() > 0)
            Advance(GLDispatcher::kTickInterval);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Steps a frame on every pass, pending or not, so engine time can run ahead of real time: a pass
// may take under a millisecond yet counts as 1/60 s. The short sleep gives other threads a turn.
bool ScreenTest::PumpFrames(const std::function<bool()>& done, long milliseconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!done())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        Frames(1);
        if (GLDispatcher::sharedGLDispatcher()->GetPendingCount() == 0)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

engine::Scene* ScreenTest::Running()
{
    return engine::Director::getInstance()->getRunningScene();
}

QVTemplate::ui::CBaseScene* ScreenTest::Scene()
{
    return dynamic_cast<QVTemplate::ui::CBaseScene*>(Running());
}

engine::Node* ScreenTest::Named(const std::string& name)
{
    return Running() ? engine::NodeFinder::byName(Running(), name) : nullptr;
}

engine::Node* ScreenTest::Tagged(int tag)
{
    return Running() ? engine::NodeFinder::byTag(Running(), tag) : nullptr;
}

// True says only that the node was there, not that anything took the touch. The null check lets
// the result of a failed Named lookup be passed straight in.
bool ScreenTest::Tap(engine::Node* node)
{
    if (!node)
        return false;
    engine::Director::getInstance()->getTouchDispatcher()->tapNode(node);
    return true;
}

std::string ScreenTest::Dump()
{
    return Running() ? engine::SceneDump::dump(Running()) : std::string();
}

std::string ScreenTest::PrintDump(const std::string& title)
{
    const std::string dump = Dump();
    std::cout << "--- scene: " << title << " ---\n" << dump << "--- end of scene ---" << std::endl;
    return dump;
}

std::vector<std::string> ScreenTest::MessageBoxTitles()
{
    std::vector<std::string> titles;
    for (const engine::MessageBox::Entry& e : engine::MessageBox::records())
        titles.push_back(e.title);
    return titles;
}

std::vector<std::string> ScreenTest::Effects()
{
    return engine::SoundEngine::getInstance()->effectsPlayed();
}

void ScreenTest::SetWallClock(long long now)
{
    // The time is copied and stands still: after SetWallClock(1000) the screens read 1000 however
    // far Advance goes, until it is set again or TearDown removes it.
    QVTemplate::utils::CWallClock::Set([now] { return now; });
}

long long ScreenTest::SignIn()
{
    QVTemplate::server::CUserAPI users;
    QVTemplate::server::CQVServerCommunicatorPtr c = users.Register(3);
    ::testing::internal::CaptureStdout();
    // The reply is in when this returns, so no pump is needed before reading it. What it prints is
    // captured and dropped to keep the test log short; googletest allows one capture at a time, so
    // SignIn must not be called inside another.
    c->Post();
    ::testing::internal::GetCapturedStdout();
    auto login = c->GetServerData()->GetAction().cast<QVTemplate::storage::CActionUserLogin>();
    EXPECT_TRUE(c->GetServerData()->GetSuc());
    s_core->GetUserDefault()->SetString(QVFramework::eUSERDEFAULT_TOKEN, login->GetToken());
    s_core->GetUserDefault()->SetInt64(QVFramework::eUSERDEFAULT_PLAYER_ID, login->GetPid());
    // Drops the registration from the server's record, so a test that looks at the requests seen
    // does not find this one among its own.
    s_api->clearSeen();
    return login->GetPid();
}

} // namespace screentest
