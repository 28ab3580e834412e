/*
 * Starts one server and one core for the process and gives each test a reset director, an empty
 * texture cache and a running scene. Game API and pictures share the server, hence the same port
 * in both host settings. Pump and Drain move the engine on in dispatcher ticks so that queued
 * completions get delivered.
 */
#include "CoreWidgetFixture.h"

#include "QVTemplate/task/CDownloadFbProfilePicTask.h"
#include "QVTemplate/task/dispatch/GLDispatcher.h"
#include "app/Config.h"
#include "engine/base/Assets.h"
#include "engine/debug/MessageBox.h"
#include "engine/media/TextureCache.h"
#include "jvmharness/StandInScript.h"
#include "keystore/KeyStore.h"
#include "testserver/GameApi.h"
#include "testserver/GameWorld.h"

#include <Poco/File.h>
#include <Poco/Path.h>
#include <Poco/Thread.h>
#include <Poco/Timestamp.h>

#include <cstdlib>

namespace widgetcoretest {

using QVTemplate::task::GLDispatcher;

testserver::TestServer* CoreWidgetTest::s_server = nullptr;
testserver::PictureHost* CoreWidgetTest::s_pictures = nullptr;
QVTemplate::manager::CCoreExtPtr CoreWidgetTest::s_core;

void CoreWidgetTest::SetUpTestSuite()
{
    // Runs again for each suite built on this fixture; later suites reuse what the first one
    // started.
    if (s_core)
        return;
    // The core, the server and their directory live until the process ends, as in the app.
    std::string pattern = Poco::Path::temp() + "felthaven-widgets-XXXXXX";
    // mkdtemp replaces the X characters in place; if it fails, the plain temp directory is used.
    const std::string dir = mkdtemp(&pattern[0]) ? pattern : Poco::Path::temp();
    keystore::KeyStore::SetDirectory(dir + "/keys");
    auto* device = new jvmharness::StandInScript("org/framework/qvdeviceutil/CQVDeviceUtilsCpp2java");
    device->Set("GetCacheDirectory", dir + "/cache");
    s_server = new testserver::TestServer();
    auto& api = s_server->install<testserver::GameApi>();
    s_server->install<testserver::GameWorld>(api);
    s_pictures = &s_server->install<testserver::PictureHost>();
    // The server starts before its port is read, and both hosts are set before the core is
    // fetched.
    s_server->start();
    Config::s_strApiHost = "127.0.0.1:" + std::to_string(s_server->port());
    QVTemplate::task::CDownloadFbProfilePicTask::SetGraphHost("127.0.0.1:" + std::to_string(s_server->port()));
    s_core = QVTemplate::manager::CCore::GetInstance<QVTemplate::manager::CCoreExt>();
}

void CoreWidgetTest::SetUp()
{
    ASSERT_TRUE(s_core);
    engine::Director::getInstance()->reset();
    engine::Director::getInstance()->setAnimationInterval(1.0 / 60.0);
    GLDispatcher::sharedGLDispatcher()->Initialize(); // its tick rides on the fresh scheduler
    engine::TextureCache::getInstance()->removeAllTextures();
    engine::MessageBox::clear();
    s_server->clearRequests();
    scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    engine::Director::getInstance()->step(1.0f / 60);
}

void CoreWidgetTest::TearDown()
{
    // Queued completions run before the director and the textures they may use are reset.
    Drain();
    engine::Director::getInstance()->reset();
    engine::TextureCache::getInstance()->removeAllTextures();
}

bool CoreWidgetTest::Pump(const std::function<bool()>& done, long ms)
{
    Poco::Timestamp start;
    while (!done())
    {
        // elapsed() counts microseconds, so 15,000,000 becomes 15000 ms.
        if (start.elapsed() / 1000 > ms)
            return false;
        // Engine time moves only when something is queued; otherwise the thread yields to let
        // other threads deliver.
        if (GLDispatcher::sharedGLDispatcher()->GetPendingCount() > 0)
            engine::Director::getInstance()->advance(GLDispatcher::kTickInterval);
        else
            Poco::Thread::yield();
    }
    return true;
}

void CoreWidgetTest::Drain()
{
    // The cap of 1000 ticks ends the loop even if completions keep queuing more work.
    for (int i = 0; i < 1000 && GLDispatcher::sharedGLDispatcher()->GetPendingCount() > 0; ++i)
        engine::Director::getInstance()->advance(GLDispatcher::kTickInterval);
}

} // namespace widgetcoretest
