/*
 * Runs startup tests against an in-process HTTP test server, with the app's managers wired
 * together in one group. The server and the task manager are shared by a suite, while each test
 * gets its own directory, store, group and managers. Tasks run on workers and their completions
 * are queued on the dispatcher, so a test has to keep calling Pump or Tick for them to arrive. The
 * server's API records the requests; tests count them, and TearDown checks the form and checksum
 * of each one recorded since the last clear.
 */
#include "StartupSupport.h"
#include "support/SeenRequests.h"

#include "QVFramework/userdefault/CQVUserDefault.h"
#include "QVTemplate/server/api/CGeneralAPI.h"
#include "QVTemplate/storage/store/CGameDataProcessor.h"
#include "QVTemplate/server/api/CPaymentAPI.h"
#include "QVTemplate/server/CQVServerData.h"
#include "QVTemplate/server/api/CUserAPI.h"
#include "QVTemplate/task/CTaskManager.h"
#include "QVTemplate/task/dispatch/GLDispatcher.h"
#include "app/Config.h"
#include "engine/base/Director.h"
#include "keystore/KeyStore.h"

#include <Poco/File.h>
#include <Poco/TemporaryFile.h>

#include <chrono>
#include <vector>
#include <thread>

namespace startuptest {

testserver::TestServer* StartupFixture::s_server = nullptr;
testserver::GameApi* StartupFixture::s_api = nullptr;
testserver::GameWorld* StartupFixture::s_world = nullptr;
Poco::SharedPtr<QVTemplate::task::CTaskManager> StartupFixture::s_tasks;

// The order matters: GameWorld is built on the installed GameApi, both are in place before the
// server starts, and the port is read after the start. The task manager is made once and kept for
// later suites, which is why TearDownTestSuite leaves it alone.
void StartupFixture::SetUpTestSuite()
{
    s_server = new testserver::TestServer();
    s_api = &s_server->install<testserver::GameApi>();
    s_world = &s_server->install<testserver::GameWorld>(*s_api);
    s_server->start();
    Config::s_strApiScheme = "http";
    Config::s_strApiHost = "127.0.0.1:" + std::to_string(s_server->port());
    if (s_tasks.isNull())
        s_tasks = new QVTemplate::task::CTaskManager();
}

void StartupFixture::TearDownTestSuite()
{
    delete s_server;
    s_server = nullptr;
}

void StartupFixture::SetUp()
{
    // The Director is reset before the dispatcher is initialised, since Tick drives the dispatcher
    // by advancing the Director.
    engine::Director::getInstance()->reset();
    engine::Director::getInstance()->setAnimationInterval(1.0 / 60.0);
    QVTemplate::task::GLDispatcher::sharedGLDispatcher()->Initialize();
    // A unique directory keeps each test's files apart; Poco removes it when the process exits.
    dir = Poco::TemporaryFile::tempName() + "-startup";
    Poco::File(dir).createDirectories();
    Poco::TemporaryFile::registerForDeletion(dir);
    keystore::KeyStore::SetDirectory(dir + "/keys");
    store = new QVFramework::CQVUserDefault(dir + "/UserDefault.db", "");
    QVTemplate::server::CQVServerData::SetUserDefaultStore(store);

    messages = new QVTemplate::manager::CMessageManager();
    group = new QVTemplate::storage::CCoreManagerGroup();
    group->SetUserDefault(store);
    group->SetMessageManager(messages);
    group->SetTaskManager(s_tasks);
    group->SetUserAPI(new QVTemplate::server::CUserAPI());
    group->SetGeneralAPI(new QVTemplate::server::CGeneralAPI());
    group->SetPaymentAPI(new QVTemplate::server::CPaymentAPI());
    group->SetGameDataProcessor(new QVTemplate::storage::CGameDataProcessor(dir + "/game.db"));
    account = new QVTemplate::manager::CAccountManager();
    account->SetUserDefault(store);
    group->SetAccountManager(account);
    // The clock reads `now` on each call, so a test can move time by changing it. The lambda holds
    // `this`, so it must not be called once the fixture is gone.
    apps = new QVTemplate::manager::CAppsManager(group, [this] { return now; });
    group->SetAppsManager(apps);
    iap = new QVTemplate::iap::CIAPManager();
    group->SetIAPManager(iap);
    players = new QVTemplate::manager::CPlayerManager(group);
    group->SetPlayerManager(players);
    messages->RegTaskHandler(&handler);
    messages->RegServerHandler(&handler);

    s_api->clearSeen();
    s_api->clearMisbehaviour();
}

void StartupFixture::TearDown()
{
    // Let tracking and registrations still in flight finish before their handlers go.
    Pump([] { return QVTemplate::task::GLDispatcher::sharedGLDispatcher()->GetPendingCount() == 0; }, 2000);
    messages->UnRegTaskHandler(&handler);
    messages->UnRegServerHandler(&handler);
    for (const testserver::GameApi::Seen& s : s_api->seen())
    {
        EXPECT_TRUE(s.formOk) << s.command << ": " << s.formError;
        EXPECT_TRUE(s.checksumOk) << s.command;
    }
    // This fixture's apps manager shares its group, which holds it: part them, or neither is freed.
    group->SetAppsManager(Poco::SharedPtr<QVTemplate::manager::CAppsManager>());
    apps = nullptr;
    group = nullptr;
    // A task still on a worker may post through this test's message manager after the drain, and a
    // queued completion points at the manager it was posted through: keep every test's manager
    // for the process, as the app keeps its one; with the handlers gone it drops such a post.
    static std::vector<Poco::SharedPtr<QVTemplate::manager::CMessageManager>> retired;
    retired.push_back(messages);
    // Undoes the static registration made in SetUp, so this test's store is not left behind in the
    // server data.
    QVTemplate::server::CQVServerData::SetUserDefaultStore(Poco::SharedPtr<QVFramework::IQVUserDefault>());
}

void StartupFixture::Tick()
{
    engine::Director::getInstance()->advance(QVTemplate::task::GLDispatcher::kTickInterval);
}

// Ticks before it asks, so `done` is evaluated at least once even with a wait of 0, and a
// condition met on the last tick still counts as success.
bool StartupFixture::Pump(const std::function<bool()>& done, long milliseconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;)
    {
        Tick();
        if (done())
            return true;
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// The `true` adds a reference for the queue, so the caller keeps the one it brought. If nothing is
// reported in time, both expectations fail and the result returned still has no calls.
TaskResult StartupFixture::RunTask(QVTemplate::task::CAbstractTask* task)
{
    handler.last = TaskResult();
    s_tasks->AddTask(QVTemplate::task::CAbstractTaskPtr(task, true));
    EXPECT_TRUE(Pump([this] { return handler.last.calls > 0; })) << "the task reported nothing";
    EXPECT_EQ(handler.last.calls, 1);
    return handler.last;
}

std::vector<std::string> StartupFixture::Commands()
{
    std::vector<std::string> out;
    for (const testserver::GameApi::Seen& s : s_api->seen())
        out.push_back(s.command);
    return out;
}

int StartupFixture::CountCommand(const std::string& command)
{
    return seenrequests::CountCommand(s_api->seen(), command);
}

int StartupFixture::CountQuery(const std::string& query)
{
    return seenrequests::CountQuery(s_api->seen(), query);
}

// Writes an install already tracked and a launch tracked at the fixture's own `now`, so it needs
// the store that SetUp makes.
void StartupFixture::SkipTracking()
{
    store->SetBool(QVFramework::eUSERDEFAULT_INSTALL_TRACKED, true);
    store->SetInt64(QVFramework::eUSERDEFAULT_LAST_LAUNCH_TRACK_TS, now);
}

} // namespace startuptest
