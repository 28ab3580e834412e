#pragma once
// A core-like fixture for the start-up suites: the test server with the game API and world, a
// fresh user-default store per test and a manager group filled the way the core fills it.
#include "QVFramework/userdefault/IQVUserDefault.h"
#include "QVTemplate/iap/CIAPManager.h"
#include "QVTemplate/manager/CAccountManager.h"
#include "QVTemplate/manager/CAppsManager.h"
#include "QVTemplate/manager/CMessageManager.h"
#include "QVTemplate/manager/CPlayerManager.h"
#include "QVTemplate/storage/store/CCoreManagerGroup.h"
#include "QVTemplate/task/CAbstractTask.h"
#include "QVTemplate/task/IServerHandler.h"
#include "testserver/GameApi.h"
#include "testserver/GameWorld.h"
#include "testserver/TestServer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace startuptest {

struct TaskResult
{
    int calls = 0;
    int code = 0;
    int operation = 0;
    QVTemplate::task::CAbstractTaskPtr task;
};

class RecordingHandler : public QVTemplate::task::IServerHandler
{
public:
    void OnTaskCompleted(int code, int operation, QVTemplate::task::CAbstractTaskPtr task) override
    {
        ++last.calls;
        last.code = code;
        last.operation = operation;
        last.task = task;
    }
    void OnServerCompleted(int code, int operation, Poco::AutoPtr<QVTemplate::server::CQVServerCommunicator>,
                           Poco::AutoPtr<QVTemplate::server::CQVServerData>) override
    {
        ++server.calls;
        server.code = code;
        server.operation = operation;
    }
    TaskResult last;
    TaskResult server;
};

class StartupFixture : public ::testing::Test
{
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Adds the task and ticks the render thread until its completion has been delivered.
    TaskResult RunTask(QVTemplate::task::CAbstractTask* task);
    // Ticks until the condition holds (bounded; a green run never gets near the bound).
    static bool Pump(const std::function<bool()>& done, long milliseconds = 15000);
    static void Tick();

    // Commands the server saw since the test began ("" for query-only requests).
    static std::vector<std::string> Commands();
    static int CountCommand(const std::string& command);
    // Requests whose getinfo member names this query.
    static int CountQuery(const std::string& query);
    // Marks install and launch as tracked, so only the flow under test talks to the server.
    void SkipTracking();

    static testserver::TestServer* s_server;
    static testserver::GameApi* s_api;
    static testserver::GameWorld* s_world;
    static Poco::SharedPtr<QVTemplate::task::CTaskManager> s_tasks;

    std::string dir;
    Poco::SharedPtr<QVFramework::IQVUserDefault> store;
    Poco::SharedPtr<QVTemplate::storage::CCoreManagerGroup> group;
    Poco::SharedPtr<QVTemplate::manager::CMessageManager> messages;
    Poco::SharedPtr<QVTemplate::manager::CAppsManager> apps;
    Poco::SharedPtr<QVTemplate::iap::CIAPManager> iap;
    Poco::AutoPtr<QVTemplate::manager::CPlayerManager> players;
    Poco::AutoPtr<QVTemplate::manager::CAccountManager> account;
    RecordingHandler handler;
    long long now = 1700000000;
};

} // namespace startuptest
