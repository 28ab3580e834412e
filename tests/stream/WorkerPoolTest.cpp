// Four listening schedulers and seven busy workers: a table request queued behind the busy workers
// still runs once they are free, because the schedulers never take a worker.
#include "StreamFixture.h"

#include "blackjack/manager/CBJBlackJackManager.h"
#include "blackjack/task/CBJServerTask.h"
#include "blackjack/transaction/TBJTransactionScheduler.h"
#include "QVTemplate/manager/CMessageManager.h"
#include "QVTemplate/server/CQVServerCommunicator.h"
#include "QVTemplate/server/CQVServerData.h"
#include "QVTemplate/storage/store/CCoreManagerGroup.h"
#include "QVTemplate/task/CTaskManager.h"
#include "QVTemplate/task/CWorkerContainer.h"
#include "QVTemplate/task/dispatch/GLDispatcher.h"
#include "QVTemplate/task/IServerHandler.h"
#include "engine/base/Director.h"

#include <Poco/Event.h>
#include <Poco/Thread.h>
#include <Poco/Timestamp.h>

#include <atomic>
#include <memory>

namespace streamtest {
namespace {

// Keeps a worker busy until the gate opens: Run counts itself as started, then waits at most 10
// seconds, so a test that stops early does not hold the pool for good.
class GatedTask : public QVTemplate::task::CAbstractTask
{
public:
    GatedTask(std::shared_ptr<Poco::Event> gate, std::shared_ptr<std::atomic<int>> started)
        : CAbstractTask(GenerateTaskId()), m_gate(gate), m_started(started)
    {
    }
    int Run() override
    {
        ++*m_started;
        m_gate->tryWait(10000);
        return 0;
    }
    void TaskCompeleted(int) override {}

private:
    // Shared: a worker may still be leaving the wait when the test ends.
    std::shared_ptr<Poco::Event> m_gate;
    std::shared_ptr<std::atomic<int>> m_started;
};

// Records server completions in the order they arrive. The vectors have no lock, so completions
// must come in on the thread that reads them, here the one driving the engine in DrainUntil.
class CompletionHandler : public QVTemplate::task::IServerHandler
{
public:
    void OnTaskCompleted(int, int, QVTemplate::task::CAbstractTaskPtr) override {}
    void OnServerCompleted(int code, int operation, Poco::AutoPtr<QVTemplate::server::CQVServerCommunicator>,
                           Poco::AutoPtr<QVTemplate::server::CQVServerData>) override
    {
        codes.push_back(code);
        operations.push_back(operation);
    }
    std::vector<int> codes;
    std::vector<int> operations;
};

// Bounded wait for another thread, checking the render thread's queue as it goes.
template <class F> bool DrainUntil(F done, long milliseconds)
{
    Poco::Timestamp start;
    while (!done())
    {
        // elapsed counts microseconds, hence the division: with a limit of 5000 the wait gives up
        // once 5,001,000 microseconds have passed.
        if (start.elapsed() / 1000 > milliseconds)
            return false;
        QVTemplate::task::GLDispatcher* d = QVTemplate::task::GLDispatcher::sharedGLDispatcher();
        // A queued completion needs a tick of the engine clock to be delivered; with nothing
        // queued, this thread steps aside for the workers.
        if (d->GetPendingCount() > 0)
            engine::Director::getInstance()->advance(QVTemplate::task::GLDispatcher::kTickInterval);
        else
            Poco::Thread::yield();
    }
    return true;
}

TEST_F(StreamTest, TableRequestRunsWhileFourStreamsListenAndAllWorkersWereBusy)
{
    // One pool per process, as in the app; kept to the end.
    static auto* s_tasks = new Poco::SharedPtr<QVTemplate::task::CTaskManager>(new QVTemplate::task::CTaskManager());
    Poco::SharedPtr<QVTemplate::task::CTaskManager> tasks = *s_tasks;
    Poco::SharedPtr<QVTemplate::manager::CMessageManager> messages(new QVTemplate::manager::CMessageManager());
    Poco::SharedPtr<QVTemplate::storage::CCoreManagerGroup> group(new QVTemplate::storage::CCoreManagerGroup());
    group->SetMessageManager(messages);
    group->SetTaskManager(tasks);

    Poco::SharedPtr<CBJManualTransactionClock> clock(new CBJManualTransactionClock());
    Poco::SharedPtr<Poco::Mutex> shared(new Poco::Mutex());
    Poco::AutoPtr<TBJTransactionScheduler<CBJGameTransaction>> game(
        new TBJTransactionScheduler<CBJGameTransaction>(nullptr, shared, nullptr, clock));
    Poco::AutoPtr<TBJTransactionScheduler<CBJPlayerTransaction>> own(
        new TBJTransactionScheduler<CBJPlayerTransaction>(nullptr, shared, nullptr, clock));
    Poco::AutoPtr<TBJTransactionScheduler<CBJPlayerTransaction>> other(
        new TBJTransactionScheduler<CBJPlayerTransaction>(nullptr, shared, nullptr, clock));
    Poco::AutoPtr<TBJTransactionScheduler<CBJTableTransaction>> tableStream(
        new TBJTransactionScheduler<CBJTableTransaction>(nullptr, shared, nullptr, clock));
    game->StartListeningGameTranQueue();
    own->StartListeningGameTranQueue();
    other->StartListeningGameTranQueue();
    tableStream->StartListeningGameTranQueue();
    // The workers are filled only once all four loops are idle on the clock. If a loop needed a
    // worker it would already hold one by now, and the tasks below could not all start.
    ASSERT_TRUE(clock->AwaitIdle(4));

    // Manual reset: one set() lets all the waiting tasks go, where an auto-reset event would
    // release a single one.
    auto gate = std::make_shared<Poco::Event>(false);
    auto started = std::make_shared<std::atomic<int>>(0);
    for (int i = 0; i < QVTemplate::task::CWorkerContainer::kGeneralPoolSize; ++i)
        tasks->AddTask(new GatedTask(gate, started));
    // With every worker counted as started, the request sent next has to queue. This wait is
    // limited to 5 seconds, less than the 10 the tasks hold on, so they are still in place when it
    // succeeds.
    ASSERT_TRUE(DrainUntil([&] { return started->load() == QVTemplate::task::CWorkerContainer::kGeneralPoolSize; }, 5000))
        << "every worker takes one of the other tasks";

    CompletionHandler handler;
    messages->RegServerHandler(&handler);
    blackjack::manager::CBJBlackJackManager manager(group);
    Poco::AutoPtr<QVTemplate::server::CQVServerData> data(new QVTemplate::server::CQVServerData());
    manager.SendServerData(QVTemplate::task::CAbstractTask::GenerateTaskId(), &handler, data, 3005);
    // Opened only after the request is sent; opened earlier, a worker could already be free and
    // the request would not wait behind the busy ones.
    gate->set();
    EXPECT_TRUE(DrainUntil([&] { return !handler.operations.empty(); }, 5000))
        << "the table request never ran";
    // Stops here if nothing came, since the next line reads the first entry. The result code is
    // not compared: the test asks only that the request ran and came back once.
    ASSERT_EQ(1u, handler.operations.size());
    EXPECT_EQ(3005, handler.operations[0]);
    // handler is declared after messages and so is destroyed before it; it has to be taken out
    // while it still exists.
    messages->UnRegServerHandler(&handler);

    // All four are told to stop before the first wait, so the loops can wind down side by side.
    game->StopListeningGameTranQueue();
    own->StopListeningGameTranQueue();
    other->StopListeningGameTranQueue();
    tableStream->StopListeningGameTranQueue();
    EXPECT_TRUE(game->WaitLoopLeft(5000));
    EXPECT_TRUE(tableStream->WaitLoopLeft(5000));
}

} // namespace
} // namespace streamtest
