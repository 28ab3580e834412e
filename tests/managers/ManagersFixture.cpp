/*
 * Runs the manager tests against a local HTTP server and delivers completions on the test's own
 * thread. The suite setup starts the server and points the client configuration at it; each test
 * then gets a new message manager and group around one long-lived task manager. Work finished
 * elsewhere waits in the GL dispatcher until a tick runs it, so the Deliver methods alternate
 * between ticking and looking at the recording handler. Teardown drains what is left and checks
 * the form and checksum of the requests the server still has on record.
 */
#include "ManagersFixture.h"

#include "app/Config.h"
#include "engine/base/Director.h"
#include "proto/ProtoSupport.h"
#include "QVTemplate/server/api/CUserAPI.h"
#include "QVTemplate/storage/action/user/CActionUserLogin.h"
#include "QVTemplate/task/dispatch/GLDispatcher.h"

#include <chrono>

namespace managerstest {

using QVTemplate::task::GLDispatcher;

bool WaitFor(const std::function<bool()>& done, long milliseconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    // The condition is tested before the deadline, so one that already holds returns at once. The
    // callers here also tick inside it, which makes each round do work as well as look.
    while (!done())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void RecordingServerHandler::OnTaskCompleted(int code, int operation, QVTemplate::task::CAbstractTaskPtr task)
{
    tasks.push_back({code, operation, task});
}

void RecordingServerHandler::OnServerCompleted(int code, int operation,
                                               Poco::AutoPtr<QVTemplate::server::CQVServerCommunicator> communicator,
                                               Poco::AutoPtr<QVTemplate::server::CQVServerData> data)
{
    // Notes the thread the call came in on, so tests can check that completions arrive on their
    // own.
    server.push_back({code, operation, communicator, data, std::this_thread::get_id()});
}

testserver::TestServer* ManagersTest::s_server = nullptr;
testserver::GameApi* ManagersTest::s_api = nullptr;
testserver::GameWorld* ManagersTest::s_world = nullptr;
testserver::ManagersApi* ManagersTest::s_managers = nullptr;
Poco::SharedPtr<QVTemplate::task::CTaskManager> ManagersTest::s_tasks;

void ManagersTest::SetUpTestSuite()
{
    s_server = new testserver::TestServer();
    // The API comes first because the other two modules are built on it.
    s_api = &s_server->install<testserver::GameApi>();
    s_world = &s_server->install<testserver::GameWorld>(*s_api);
    s_managers = &s_server->install<testserver::ManagersApi>(*s_api);
    s_server->start();
    Config::s_strApiScheme = "http";
    // The port can be asked for only once the server has started.
    Config::s_strApiHost = "127.0.0.1:" + std::to_string(s_server->port());
    // GoogleTest calls this once per suite, and the suites share these statics, so later suites
    // reuse the existing task manager.
    if (s_tasks.isNull())
        s_tasks = new QVTemplate::task::CTaskManager(); // its workers live until the process ends
}

void ManagersTest::TearDownTestSuite()
{
    delete s_server;
    s_server = nullptr;
}

void ManagersTest::SetUp()
{
    engine::Director::getInstance()->reset();
    engine::Director::getInstance()->setAnimationInterval(1.0 / 60.0);
    GLDispatcher::sharedGLDispatcher()->Initialize();
    messages = new QVTemplate::manager::CMessageManager();
    group = new QVTemplate::storage::CCoreManagerGroup();
    group->SetMessageManager(messages);
    group->SetTaskManager(s_tasks);
    messages->RegServerHandler(&handler);
    messages->RegTaskHandler(&handler);
    s_api->clearSeen();
    s_api->clearMisbehaviour();
    s_managers->setDailyClaims(10);
    prototest::SetStoredToken("");
}

void ManagersTest::TearDown()
{
    messages->UnRegServerHandler(&handler);
    messages->UnRegTaskHandler(&handler);
    // Limited to 100 ticks, so a queue that keeps refilling cannot hang the run.
    for (int i = 0; i < 100 && GLDispatcher::sharedGLDispatcher()->GetPendingCount() > 0; ++i)
        Tick();
    EXPECT_EQ(s_api->refused(), 0u) << "the server refused a request's form or checksum";
    for (const testserver::GameApi::Seen& s : s_api->seen())
    {
        EXPECT_TRUE(s.formOk) << s.command << ": " << s.formError;
        EXPECT_TRUE(s.checksumOk) << s.command;
    }
}

void ManagersTest::Tick() { engine::Director::getInstance()->advance(GLDispatcher::kTickInterval); }

bool ManagersTest::DeliverServer(std::size_t n)
{
    return WaitFor([&] {
        if (GLDispatcher::sharedGLDispatcher()->GetPendingCount() > 0)
            Tick();
        return handler.server.size() >= n;
    });
}

bool ManagersTest::DeliverTasks(std::size_t n)
{
    return WaitFor([&] {
        if (GLDispatcher::sharedGLDispatcher()->GetPendingCount() > 0)
            Tick();
        return handler.tasks.size() >= n;
    });
}

long long ManagersTest::SignIn()
{
    QVTemplate::server::CUserAPI users;
    QVTemplate::server::CQVServerCommunicatorPtr c = users.Register(3);
    ::testing::internal::CaptureStdout();
    c->Post();
    ::testing::internal::GetCapturedStdout();
    auto login = c->GetServerData()->GetAction().cast<QVTemplate::storage::CActionUserLogin>();
    EXPECT_TRUE(c->GetServerData()->GetSuc());
    prototest::SetStoredToken(login->GetToken());
    // Forgets the registration request, so a test's own requests are counted from zero.
    s_api->clearSeen();
    return login->GetPid();
}

std::vector<testserver::GameApi::Seen> ManagersTest::Seen(const std::string& command) const
{
    std::vector<testserver::GameApi::Seen> out;
    for (const auto& s : s_api->seen())
        if (s.command == command)
            out.push_back(s);
    return out;
}

} // namespace managerstest
