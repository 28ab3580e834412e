// Server replies take the same road as every other result, through their own handler set.
#include "CoreFixture.h"

#include "QVTemplate/server/CQVServerCommunicator.h"
#include "QVTemplate/server/CQVServerData.h"
#include "QVTemplate/task/dispatch/CServerCompletedGLTask.h"
#include "QVTemplate/task/IServerHandler.h"

using namespace QVTemplate;
using namespace coretest;

namespace
{

struct ServerHandler : task::IServerHandler
{
    void OnTaskCompleted(int, int operation, CAbstractTaskPtr) override { taskOps.push_back(operation); }
    void OnServerCompleted(int code, int operation, Poco::AutoPtr<server::CQVServerCommunicator> communicator,
                           Poco::AutoPtr<server::CQVServerData> data) override
    {
        codes.push_back(code);
        serverOps.push_back(operation);
        lastCommunicator = communicator.get();
        lastData = data.get();
    }
    std::vector<int> codes, serverOps, taskOps;
    server::CQVServerCommunicator* lastCommunicator = nullptr;
    server::CQVServerData* lastData = nullptr;
};

struct NoTask : task::CAbstractTask
{
    NoTask() : CAbstractTask(GenerateTaskId()) {}
    int Run() override { return 0; }
    void TaskCompeleted(int) override {}
};

class ServerCompletionTest : public CoreTest
{
protected:
    // Builds one reply and keeps both raw addresses so a test can compare identity later. The
    // AutoPtrs made here are released on return, so the saved pointers are for comparison and must
    // not be dereferenced.
    void PostReply(int code, int operation)
    {
        Poco::AutoPtr<server::CQVServerCommunicator> communicator(new server::CQVServerCommunicator());
        Poco::AutoPtr<server::CQVServerData> data(new server::CQVServerData());
        sentCommunicator = communicator.get();
        sentData = data.get();
        messages->OnServerCompleted(&handler, code, operation, communicator, data);
    }

    ServerHandler handler;
    server::CQVServerCommunicator* sentCommunicator = nullptr;
    server::CQVServerData* sentData = nullptr;
};

TEST_F(ServerCompletionTest, RegisteredServerHandlerGetsTheSameObjectsOnALaterTick)
{
    messages->RegServerHandler(&handler);
    PostReply(-19323, 12);
    // Posting by itself must not call the handler. The queue is emptied by an engine tick, which
    // comes next.
    EXPECT_TRUE(handler.codes.empty());
    Tick();
    ASSERT_EQ(handler.codes.size(), 1u);
    EXPECT_EQ(handler.codes[0], -19323);
    EXPECT_EQ(handler.serverOps[0], 12);
    EXPECT_EQ(handler.lastCommunicator, sentCommunicator);
    EXPECT_EQ(handler.lastData, sentData);
}

TEST_F(ServerCompletionTest, UnregisteredOrNullServerHandlerGetsNothing)
{
    // The handler is not registered yet, so this reply is turned away on posting and the pending
    // count stays at 0.
    PostReply(0, 1);
    EXPECT_EQ(Dispatcher()->GetPendingCount(), 0u);
    messages->RegServerHandler(&handler);
    // Runs a completion with a null handler directly, without the queue, while another handler is
    // registered. It must neither fail nor reach that handler.
    task::CServerCompletedGLTask orphan(nullptr, 0, 2, nullptr, nullptr, messages.get());
    orphan.Run();
    // This reply is queued while the handler is registered, but the registration is gone before
    // the tick, so it has to be dropped at delivery time.
    PostReply(0, 3);
    messages->UnRegServerHandler(&handler);
    Tick();
    EXPECT_TRUE(handler.codes.empty());
}

TEST_F(ServerCompletionTest, ServerAndTaskSetsOfOneHandlerAreIndependent)
{
    messages->RegServerHandler(&handler);
    messages->RegTaskHandler(&handler);
    messages->OnTaskCompleted(&handler, 0, 7, new NoTask);
    PostReply(0, 8);
    Drain();
    // Leaves the task set only. Operation 9 is then lost while server operation 10 still arrives,
    // which gives {7} and {8, 10} below.
    messages->UnRegTaskHandler(&handler);
    messages->OnTaskCompleted(&handler, 0, 9, new NoTask);
    PostReply(0, 10);
    Drain();
    EXPECT_EQ(handler.taskOps, std::vector<int>{7});
    EXPECT_EQ(handler.serverOps, (std::vector<int>{8, 10}));
}

} // namespace
