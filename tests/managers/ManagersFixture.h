#pragma once
// A test server with the game API, the game world and the managers' module, a task manager,
// a message manager and a core manager group, and the render-thread delivery of completions.
#include "QVTemplate/manager/CMessageManager.h"
#include "QVTemplate/server/CQVServerCommunicator.h"
#include "QVTemplate/server/CQVServerData.h"
#include "QVTemplate/storage/store/CCoreManagerGroup.h"
#include "QVTemplate/task/CTaskManager.h"
#include "QVTemplate/task/IServerHandler.h"
#include "testserver/GameApi.h"
#include "testserver/GameWorld.h"
#include "testserver/ManagersApi.h"
#include "testserver/TestServer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace managerstest {

// Bounded wait for work another thread finishes; a green run never gets near the bound.
bool WaitFor(const std::function<bool()>& done, long milliseconds = 15000);

struct ServerCompletion
{
    int code = 0;
    int operation = 0;
    Poco::AutoPtr<QVTemplate::server::CQVServerCommunicator> communicator;
    Poco::AutoPtr<QVTemplate::server::CQVServerData> data;
    std::thread::id thread;
};

class RecordingServerHandler : public QVTemplate::task::IServerHandler
{
public:
    void OnTaskCompleted(int code, int operation, QVTemplate::task::CAbstractTaskPtr task) override;
    void OnServerCompleted(int code, int operation, Poco::AutoPtr<QVTemplate::server::CQVServerCommunicator> communicator,
                           Poco::AutoPtr<QVTemplate::server::CQVServerData> data) override;

    std::vector<ServerCompletion> server;
    struct TaskCompletion
    {
        int code = 0;
        int operation = 0;
        QVTemplate::task::CAbstractTaskPtr task;
    };
    std::vector<TaskCompletion> tasks;
};

class ManagersTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // One render tick of the GL dispatcher.
    static void Tick();
    // Ticks until the handler has n server completions (bounded).
    bool DeliverServer(std::size_t n);
    bool DeliverTasks(std::size_t n);
    // Registers a fresh guest through the game API and stores its token; returns its id.
    long long SignIn();
    // Requests of one command ("controller/action") the server has seen since SetUp.
    std::vector<testserver::GameApi::Seen> Seen(const std::string& command) const;

    static testserver::TestServer* s_server;
    static testserver::GameApi* s_api;
    static testserver::GameWorld* s_world;
    static testserver::ManagersApi* s_managers;
    static Poco::SharedPtr<QVTemplate::task::CTaskManager> s_tasks;

    Poco::SharedPtr<QVTemplate::manager::CMessageManager> messages;
    Poco::SharedPtr<QVTemplate::storage::CCoreManagerGroup> group;
    RecordingServerHandler handler;
};

} // namespace managerstest
