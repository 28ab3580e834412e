/*
 * Tests how tasks are spread over worker threads, run, stopped and reported back. Make builds a
 * gated task, which goes either to the shared general pool or to a single worker the test owns.
 * The worker thread runs it and queues its completion, and Tick or Drain then hands that to the
 * handler on the test's own thread. Tests therefore wait for the completion to be posted before
 * they drain. The general pool is reached through static functions, so tests that depend on
 * placement first require WorkersIdle.
 */
#include "CoreFixture.h"

#include "QVTemplate/manager/CRetryClaimRewardManager.h"
#include "QVTemplate/storage/store/CCoreManagerGroup.h"
#include "QVTemplate/task/CRetryClaimRewardTask.h"
#include "QVTemplate/task/CTaskManager.h"
#include "QVTemplate/task/CTaskOperatorImplAndroid.h"
#include "QVTemplate/task/CTestTask.h"
#include "QVTemplate/task/CWorkerContainer.h"
#include "android/ConsoleLog.h"
#include "engine/base/Director.h"

#include <Poco/Condition.h>
#include <Poco/Mutex.h>

#include <algorithm>
#include <memory>
#include <set>
#include <thread>
#include <vector>

using namespace QVTemplate;
using namespace coretest;

namespace
{

const task::CWorkerContainer::WorkerList& Workers()
{
    return task::CWorkerContainer::GetWorkers(task::TASK_TYPE_GENERAL);
}

// Index of the worker that holds the task, -1 when none does.
int WorkerOf(long long taskId)
{
    // The answer is a snapshot, since a task leaves its worker once it has ended. Callers keep the
    // task behind a closed gate while they ask.
    const auto& workers = Workers();
    for (size_t i = 0; i < workers.size(); ++i)
        if (!workers[i]->GetTask(taskId).isNull())
            return static_cast<int>(i);
    return -1;
}

class TaskPoolTest : public CoreTest
{
protected:
    // The gate is borrowed, so the caller's event must outlive the run. Tasks report to the
    // fixture's latch unless the test points posted elsewhere, which has to happen before AddTask
    // hands the task to another thread.
    Poco::AutoPtr<GatedTask> Make(int operation, task::ITaskHandler* handler, int result = 0,
                                  Poco::Event* gate = nullptr)
    {
        Poco::AutoPtr<GatedTask> t = new GatedTask(group, operation, handler, result);
        t->gate = gate;
        t->posted = &posted;
        return t;
    }

    Latch posted;
    RecordingHandler handler;
};

TEST_F(TaskPoolTest, TaskIdsAreUniqueAndConsecutiveAcrossThreads)
{
    const int perThread = 2000;
    // The outer vector gets its full size before the threads start and each thread appends to its
    // own inner vector, so no lock is needed.
    std::vector<std::vector<long long>> ids(4);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back(
            [&, t]
            {
                for (int i = 0; i < perThread; ++i)
                    ids[t].push_back(task::CAbstractTask::GenerateTaskId());
            });
    for (auto& th : threads)
        th.join();
    std::set<long long> all;
    for (const auto& list : ids)
    {
        // Sorting alone would accept equal neighbours. Uniqueness comes from the size of the
        // merged set below.
        EXPECT_TRUE(std::is_sorted(list.begin(), list.end()));
        all.insert(list.begin(), list.end());
    }
    ASSERT_EQ(all.size(), 4u * perThread) << "no id handed out twice";
    // With 8000 distinct ids, a span of exactly 8000 leaves no room for gaps. This holds as long
    // as nothing else draws ids during the test.
    EXPECT_EQ(*all.rbegin() - *all.begin() + 1, 4 * perThread) << "every call adds exactly one";
    EXPECT_GE(*all.begin(), 1);
}

// Fifty tasks from four threads land by the fewest-tasks rule; their completions then reach
// the handler one per 0.3 s engine tick, in the order they were queued.
TEST_F(TaskPoolTest, FiftyTasksFromFourThreadsLandByThePlacementRuleAndCompleteOnePerTick)
{
    // The expected worker numbers below assume that all counts start at zero. A task left over
    // from an earlier test would shift every placement.
    ASSERT_TRUE(WorkersIdle());
    const int total = 50;
    const int workers = task::CWorkerContainer::kGeneralPoolSize;
    ASSERT_EQ(static_cast<int>(Workers().size()), workers);
    messages->RegTaskHandler(&handler);

    // One gate per worker so a test can empty chosen workers; tasks hold their worker until then.
    std::vector<std::unique_ptr<Poco::Event>> gates;
    // Manual reset lets one set() release every task of a worker, including those that reach the
    // gate later. An auto-reset event would let a single task through.
    for (int w = 0; w < workers; ++w)
        gates.emplace_back(new Poco::Event(Poco::Event::EVENT_MANUALRESET));

    Poco::Mutex postMutex;
    std::vector<long long> postedOrder;
    // Makes a hook that queues the completion and notes the task id under one lock. Without the
    // shared lock two workers could queue A then B but note B then A, and the order check at the
    // end would fail for no real reason.
    auto recordPost = [&](task::CBaseTask* t)
    {
        // The raw pointer is copied, because the parameter is gone when the hook runs. An AutoPtr
        // here would make the task own itself through its own hook and keep it from being freed.
        return [&, t](long long id)
        {
            Poco::Mutex::ScopedLock lock(postMutex);
            // The qualified name calls the base version directly instead of going through virtual
            // dispatch.
            t->task::CBaseTask::TaskCompeleted(static_cast<GatedTask*>(t)->result);
            postedOrder.push_back(id);
        };
    };

    // The threads take turns, so each placement sees the counts left by the one before.
    std::vector<Poco::AutoPtr<GatedTask>> tasks(total);
    Poco::Mutex turnMutex;
    Poco::Condition turn;
    int next = 0;
    std::vector<std::thread> posters;
    for (int p = 0; p < 4; ++p)
        posters.emplace_back(
            [&, p]
            {
                for (;;)
                {
                    Poco::Mutex::ScopedLock lock(turnMutex);
                    // Thread p adds the tasks whose index leaves p when divided by 4, so thread 1
                    // takes 1, 5, 9 and so on. The test on total lets waiting threads leave once
                    // the last task is in.
                    while (next < total && next % 4 != p)
                        turn.wait(turnMutex);
                    if (next >= total)
                        return;
                    int i = next;
                    // While no task finishes, fewest tasks with ties to the lower index amounts to
                    // a round robin. With seven workers, tasks 0 to 6 go to workers 0 to 6 and
                    // task 7 returns to worker 0.
                    int expectedWorker = i % workers;
                    // Result i and operation 100 + i are tied to the index, so a delivery can be
                    // matched to its task later.
                    Poco::AutoPtr<GatedTask> t = Make(100 + i, &handler, i, gates[expectedWorker].get());
                    t->onPosted = recordPost(t.get());
                    tasks[i] = t;
                    // Adding happens while the turn lock is held. If the lock were released first,
                    // another thread could place its task before this one was counted.
                    TaskManager().AddTask(t);
                    ++next;
                    // All waiters must wake, because a single signal could reach a thread whose
                    // turn it is not, and that thread would just sleep again.
                    turn.broadcast();
                }
            });
    for (auto& th : posters)
        th.join();

    for (int i = 0; i < total; ++i)
        EXPECT_EQ(WorkerOf(tasks[i]->GetTaskId()), i % workers) << "task " << i;
    // 50 tasks over seven workers make 7 * 7 + 1, so worker 0 holds the extra one.
    for (int w = 0; w < workers; ++w)
        EXPECT_EQ(Workers()[w]->TaskCount(), w == 0 ? 8 : 7);

    // Fewest tasks wins: empty worker 5 and the next task goes there, not to worker 0.
    gates[5]->set();
    // Opening the gate merely lets the tasks go on. The count falls on the worker's own thread, so
    // the next task must not be added until it has reached zero.
    ASSERT_TRUE(WaitUntil([] { return Workers()[5]->TaskCount() == 0; }));
    // Keeps the extra tasks in place. Worker 5 then stays at one task and cannot join the tie
    // between workers 2 and 4 below.
    Poco::Event holdExtra(Poco::Event::EVENT_MANUALRESET);
    Poco::AutoPtr<GatedTask> toFive = Make(200, &handler, 0, &holdExtra);
    toFive->onPosted = recordPost(toFive.get());
    TaskManager().AddTask(toFive);
    EXPECT_EQ(WorkerOf(toFive->GetTaskId()), 5);

    // Equal counts: the lower index wins.
    gates[4]->set();
    gates[2]->set();
    // Both must be empty before the next task is added. If worker 4 emptied first, it would win by
    // count and the tie rule would go untested.
    ASSERT_TRUE(WaitUntil([] { return Workers()[4]->TaskCount() == 0 && Workers()[2]->TaskCount() == 0; }));
    Poco::AutoPtr<GatedTask> toTwo = Make(201, &handler, 0, &holdExtra);
    toTwo->onPosted = recordPost(toTwo.get());
    TaskManager().AddTask(toTwo);
    EXPECT_EQ(WorkerOf(toTwo->GetTaskId()), 2);

    holdExtra.set();
    for (auto& g : gates)
        g->set();
    // The fifty tasks plus the two extra ones. After this wait the queue holds all the completions
    // and the pending count can be compared exactly.
    ASSERT_TRUE(posted.WaitFor(total + 2));
    ASSERT_TRUE(WorkersIdle());

    std::vector<long long> order;
    {
        Poco::Mutex::ScopedLock lock(postMutex);
        order = postedOrder;
    }
    const size_t queued = Dispatcher()->GetPendingCount();
    EXPECT_EQ(queued, static_cast<size_t>(total + 2));
    EXPECT_TRUE(handler.deliveries.empty()) << "nothing is delivered off the render thread";

    // Half an interval delivers nothing; the rest of it delivers exactly the first.
    engine::Director::getInstance()->advance(0.15);
    EXPECT_TRUE(handler.deliveries.empty());
    engine::Director::getInstance()->advance(0.15);
    ASSERT_EQ(handler.deliveries.size(), 1u);
    // Starts at 2 because the two half intervals above already delivered the first completion.
    for (size_t n = 2; n <= queued; ++n)
    {
        Tick();
        ASSERT_EQ(handler.deliveries.size(), n) << "one completion per tick";
    }
    EXPECT_EQ(handler.TaskIds(), order) << "delivered in the order the completions were queued";
    for (const auto& d : handler.deliveries)
    {
        // The two extra tasks are not in this vector, so their deliveries find no match here.
        // Their place in the order was checked just above.
        auto it = std::find_if(tasks.begin(), tasks.end(),
                               [&](const Poco::AutoPtr<GatedTask>& t) { return t->GetTaskId() == d.taskId; });
        if (it != tasks.end())
        {
            int i = static_cast<int>(it - tasks.begin());
            EXPECT_EQ(d.code, i);
            EXPECT_EQ(d.operation, 100 + i);
        }
    }
    Tick();
    EXPECT_EQ(handler.deliveries.size(), queued) << "an empty queue delivers nothing";
}

// One row of the reporting table. The label is printed on failure, and result and operation are
// compared only where a delivery is expected.
struct CompletionCase
{
    const char* label;
    bool withHandler;
    bool registered;
    int result;
    int operation;
    size_t expectedDeliveries;
};

TEST_F(TaskPoolTest, BaseTaskReportsOnceToItsRegisteredHandlerOnly)
{
    const CompletionCase cases[] = {
        {"no handler", false, false, 0, 5, 0},
        {"registered handler", true, true, -2, 17, 1},
        {"unregistered handler", true, false, 0, 17, 0},
    };
    for (const auto& c : cases)
    {
        RecordingHandler h;
        if (c.registered)
            messages->RegTaskHandler(&h);
        // A latch per case makes WaitFor(1) speak of this case's task and not of an earlier one.
        Latch done;
        Poco::AutoPtr<GatedTask> t = Make(c.operation, c.withHandler ? &h : nullptr, c.result);
        t->posted = &done;
        TaskManager().AddTask(t);
        // The wait is what gives the zero-delivery rows their meaning. Draining before the task
        // had ended would find an empty queue and pass without testing anything.
        ASSERT_TRUE(done.WaitFor(1)) << c.label;
        Drain();
        ASSERT_EQ(h.deliveries.size(), c.expectedDeliveries) << c.label;
        if (c.expectedDeliveries)
        {
            EXPECT_EQ(h.deliveries[0].code, c.result);
            EXPECT_EQ(h.deliveries[0].operation, c.operation);
            EXPECT_EQ(h.deliveries[0].taskId, t->GetTaskId());
        }
        // The handler lives for one pass of the loop, so its registration must end before it is
        // destroyed.
        messages->UnRegTaskHandler(&h);
    }
}

// The handler a task answers is the registration it was made for: while the task runs, the
// handler may go and another object register at its address (here the same object registered
// anew), which does not receive the result. Nor does a handler that registers only once its task is
// made: the task holds no registration of it, and an object that registers at that address while the
// task runs is someone else.
TEST_F(TaskPoolTest, BaseTaskReportsToTheRegistrationItWasMadeForOnly)
{
    // What happens to the handler's registration between the start of Run and the opening of the
    // gate.
    enum Change
    {
        NONE,
        REPLACED,   // unregistered, and registered again at the same address
        REGISTERED, // registered only after the task was made
    };
    const struct
    {
        const char* label;
        bool registeredAtMaking;
        Change whileRunning;
        size_t expectedDeliveries;
    } cases[] = {
        {"registered throughout", true, NONE, 1},
        {"replaced at the same address", true, REPLACED, 0},
        {"registered after the task was made", false, REGISTERED, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        RecordingHandler h;
        // Must come before Make, because the task is bound to the registration that exists when it
        // is made.
        if (c.registeredAtMaking)
            messages->RegTaskHandler(&h);
        Poco::Event gate(Poco::Event::EVENT_MANUALRESET);
        Latch done;
        Poco::AutoPtr<GatedTask> t = Make(31, &h, 0, &gate);
        t->posted = &done;
        TaskManager().AddTask(t);
        // Makes sure the change below falls while the task is running and not while it is still
        // queued. The closed gate holds it there until the change is complete.
        ASSERT_TRUE(t->started.tryWait(kBound));
        if (c.whileRunning == REPLACED)
            messages->UnRegTaskHandler(&h);
        // REPLACED passes through both conditions, so it is removed and then added again.
        // REGISTERED passes through this one alone, and NONE through neither.
        if (c.whileRunning != NONE)
            messages->RegTaskHandler(&h);
        gate.set();
        ASSERT_TRUE(done.WaitFor(1));
        Drain();
        EXPECT_EQ(h.deliveries.size(), c.expectedDeliveries);
        messages->UnRegTaskHandler(&h);
    }
}

TEST_F(TaskPoolTest, ThrowingRunIsReportedAsFailureAndTheWorkerGoesOn)
{
    messages->RegTaskHandler(&handler);
    // One worker of our own, so both tasks are sure to share it.
    task::CTaskOperatorImplAndroid worker(9);
    Poco::AutoPtr<GatedTask> bad = Make(1, &handler, 0);
    bad->throws = true;
    Poco::AutoPtr<GatedTask> good = Make(2, &handler, 7);
    // Both tasks are queued before Start, which fixes their order: the throwing one runs first and
    // the other shows that the thread survived it.
    worker.AddTask(bad);
    worker.AddTask(good);
    worker.Start();
    ASSERT_TRUE(posted.WaitFor(2));
    Drain();
    ASSERT_EQ(handler.deliveries.size(), 2u);
    // The task was made with result 0, so this constant can come only from the handling of the
    // exception.
    EXPECT_EQ(handler.deliveries[0].code, task::CTaskOperatorImplAndroid::kRunExceptionResult);
    EXPECT_EQ(handler.deliveries[0].operation, 1);
    EXPECT_EQ(handler.deliveries[1].code, 7);
    EXPECT_NE(android::LogCapture::Text().find("threw in Run"), std::string::npos);
    EXPECT_NE(android::LogCapture::Text().find("task body failed"), std::string::npos);
    // The count drops on the worker's thread and may still be falling after both completions were
    // posted, so it is polled and not read once.
    ASSERT_TRUE(WaitUntil([&] { return worker.TaskCount() == 0; }));
}

TEST_F(TaskPoolTest, ThrowingCompletionHookDoesNotStopTheWorker)
{
    task::CTaskOperatorImplAndroid worker(9);
    Poco::AutoPtr<GatedTask> bad = Make(1, nullptr);
    // With a null handler no delivery is expected. The exception leaves the completion hook, after
    // Run has already ended normally.
    bad->onPosted = [](long long) { throw std::runtime_error("hook failed"); };
    Poco::AutoPtr<GatedTask> next = Make(2, nullptr);
    worker.AddTask(bad);
    worker.AddTask(next);
    worker.Start();
    // The second task can start only if the worker thread outlived the exception. The handler is
    // null here too, so the start event stands in for a delivery.
    ASSERT_TRUE(next->started.tryWait(kBound));
    ASSERT_TRUE(WaitUntil([&] { return worker.TaskCount() == 0; }));
    EXPECT_NE(android::LogCapture::Text().find("hook failed"), std::string::npos);
}

TEST_F(TaskPoolTest, TaskMayQueueFurtherTasksOnItsOwnWorkerFromRun)
{
    messages->RegTaskHandler(&handler);
    task::CTaskOperatorImplAndroid worker(9);
    Poco::AutoPtr<GatedTask> first = Make(1, &handler);
    Poco::AutoPtr<GatedTask> second = Make(2, &handler);
    // Set before the task is added, since the worker thread reads it. The captured worker and
    // second task outlive the call because the test waits for both completions before returning.
    first->inRun = [&] {
        worker.AddTask(second);
        // The first task is in Run and the second has just been queued, which makes two.
        EXPECT_EQ(worker.TaskCount(), 2) << "the running task still counts";
    };
    worker.AddTask(first);
    worker.Start();
    ASSERT_TRUE(posted.WaitFor(2));
    Drain();
    ASSERT_EQ(handler.deliveries.size(), 2u);
    EXPECT_EQ(handler.deliveries[0].operation, 1);
    EXPECT_EQ(handler.deliveries[1].operation, 2);
    ASSERT_TRUE(WaitUntil([&] { return worker.TaskCount() == 0; }));
}

TEST_F(TaskPoolTest, StoppedTaskIsDroppedUnrunAndUnreported)
{
    messages->RegTaskHandler(&handler);
    task::CTaskOperatorImplAndroid worker(9);
    Poco::AutoPtr<GatedTask> stopped = Make(1, &handler);
    Poco::AutoPtr<GatedTask> after = Make(2, &handler);
    worker.AddTask(stopped);
    worker.AddTask(after);
    // The worker has not been started, so nothing can leave its queue and both numbers are exact.
    EXPECT_EQ(worker.TaskCount(), 2);
    EXPECT_EQ(worker.GetTask(stopped->GetTaskId()).get(), stopped.get());
    // Stopped before Start, so the worker meets the flag when it takes the task up and not in the
    // middle of a run.
    stopped->Stop();
    worker.Start();
    // One post is expected for two tasks. The one that posts was queued behind the stopped one, so
    // the worker has already gone past that by then.
    ASSERT_TRUE(posted.WaitFor(1));
    ASSERT_TRUE(WaitUntil([&] { return worker.TaskCount() == 0; }));
    // A zero wait just polls. That is enough because the worker is already empty and the task can
    // no longer start.
    EXPECT_FALSE(stopped->started.tryWait(0));
    Drain();
    ASSERT_EQ(handler.deliveries.size(), 1u);
    EXPECT_EQ(handler.deliveries[0].taskId, after->GetTaskId());
    EXPECT_TRUE(worker.GetTask(stopped->GetTaskId()).isNull());
}

TEST_F(TaskPoolTest, CloseStopsEveryTaskOfTheWorkerAndEmptiesItsQueue)
{
    Poco::Event gate(Poco::Event::EVENT_MANUALRESET);
    // Declared outside the block because the queued task writes to it when it is destroyed, which
    // must not happen after the flag's own lifetime.
    std::atomic<bool> queuedGone{false};
    {
        task::CTaskOperatorImplAndroid worker(9);
        Poco::AutoPtr<GatedTask> running = Make(1, nullptr, 0, &gate);
        // Held by a raw pointer so that the queue ends up as its sole owner. An AutoPtr kept here
        // would hold the task alive and the destroyed flag would stay false after Close.
        GatedTask* queued = new GatedTask(group, 2, nullptr, 0);
        queued->destroyed = &queuedGone;
        worker.AddTask(running);
        worker.AddTask(task::CAbstractTaskPtr(queued));
        worker.Start();
        // Without this wait Close could come before the first task was taken up, and that task
        // would be dropped from the queue like the second one.
        ASSERT_TRUE(running->started.tryWait(kBound));
        worker.Close();
        EXPECT_TRUE(running->IsStop()) << "a running task sees the flag and may end early";
        EXPECT_TRUE(queuedGone) << "the queue released its task unrun";
        EXPECT_EQ(worker.TaskCount(), 1) << "only the running task still counts";
        // Must be opened before the block ends. The worker's destructor joins its thread, which
        // would otherwise wait at the gate for ever.
        gate.set();
    } // joins the worker
    EXPECT_TRUE(queuedGone);
}

TEST_F(TaskPoolTest, AddingLogsTheOperationOfBaseTasksOnly)
{
    // Derives straight from CAbstractTask and not from CBaseTask, so it has no operation for the
    // log line.
    struct Carrier : task::CAbstractTask
    {
        Carrier() : CAbstractTask(GenerateTaskId()) {}
        int Run() override { return 0; }
        void TaskCompeleted(int) override {}
    };
    {
        ScopedLogLevel debug(QVFramework::IQVLogger::LOG_LEVEL_DEBUG);
        Latch done;
        Poco::AutoPtr<GatedTask> t = Make(-1, nullptr);
        t->posted = &done;
        TaskManager().AddTask(t);
        TaskManager().AddTask(new Carrier);
        ASSERT_TRUE(done.WaitFor(1));
    }
    // The carrier has no latch, so an idle pool is the sign that it has been handled too.
    ASSERT_TRUE(WorkersIdle());
    std::string text = android::LogCapture::Text();
    size_t first = text.find("CWorkerContainer::AddTask; eOp=-1");
    ASSERT_NE(first, std::string::npos);
    // Searches from just past the first match, so any second line with this prefix would be found,
    // whatever operation it shows.
    EXPECT_EQ(text.find("CWorkerContainer::AddTask; eOp=", first + 1), std::string::npos)
        << "the carrier is added without the line";
}

TEST_F(TaskPoolTest, ContainerFindsHeldTasksAndUnknownPoolsFallBackToTheGeneralOne)
{
    ASSERT_TRUE(WorkersIdle());
    Poco::Event gate(Poco::Event::EVENT_MANUALRESET);
    Poco::AutoPtr<GatedTask> t = Make(1, nullptr, 0, &gate);
    // Maps the id to a pool number that has no workers of its own. The mapping must exist before
    // AddTask looks for a pool.
    task::CWorkerContainer::MapTaskID(t->GetTaskId(), static_cast<task::TaskType>(5));
    TaskManager().AddTask(t);
    EXPECT_EQ(task::CWorkerContainer::GetTask(t->GetTaskId()).get(), t.get());
    // The general pool was idle, so every count is equal and the lowest index gets the task.
    EXPECT_EQ(WorkerOf(t->GetTaskId()), 0);
    gate.set();
    ASSERT_TRUE(posted.WaitFor(1));
    ASSERT_TRUE(WorkersIdle());
    EXPECT_TRUE(task::CWorkerContainer::GetTask(t->GetTaskId()).isNull());
}

TEST_F(TaskPoolTest, TestTaskPrintsItsStartAndFinish)
{
    task::CTestTask t(42, group);
    ::testing::internal::CaptureStdout();
    // Called directly on this thread, so its whole output falls between the start of the capture
    // and its end.
    EXPECT_EQ(t.Run(), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "CTestTask::Run - Start ID 42\nCTestTask::Run - Finish\n");
    EXPECT_EQ(t.GetOperation(), -1);
}

// A reward recovery run whose task is dropped before any worker ran it (stopped while queued)
// ends with the task, so the next build of the lobby can start one.
TEST_F(TaskPoolTest, ARewardRecoveryThatNeverRanDoesNotBlockTheNextOne)
{
    ASSERT_TRUE(WorkersIdle());
    Poco::SharedPtr<manager::CRetryClaimRewardManager> recovery = new manager::CRetryClaimRewardManager();
    group->SetTaskManager(new task::CTaskManager());
    group->SetRetryClaimRewardManager(recovery);
    recovery->SetCoreManagerGroup(group);

    // Every worker busy, so the run waits in a queue.
    Poco::Event gate(Poco::Event::EVENT_MANUALRESET);
    std::vector<Poco::AutoPtr<GatedTask>> busy;
    for (size_t w = 0; w < Workers().size(); ++w)
    {
        // The next filler is added once this one has started. Since the started ones are held and
        // still count, each new filler goes to an empty worker and all of them end up busy.
        busy.push_back(Make(1, nullptr, 0, &gate));
        group->GetTaskManager()->AddTask(busy.back());
        ASSERT_TRUE(busy.back()->started.tryWait(kBound));
    }
    // Draws an id to learn where the counter stands. The recovery task made next gets before + 1,
    // and a second one would get before + 2. Nothing else may draw ids in between.
    const long long before = task::CAbstractTask::GenerateTaskId();
    recovery->StartRetryProcess(nullptr);
    ASSERT_TRUE(recovery->IsRetryProcessRunning());
    // A second start while a run is going must be ignored, which the missing task before + 2
    // confirms.
    recovery->StartRetryProcess(nullptr);
    task::CAbstractTaskPtr queued = task::CWorkerContainer::GetTask(before + 1);
    ASSERT_NE(dynamic_cast<task::CRetryClaimRewardTask*>(queued.get()), nullptr);
    EXPECT_TRUE(task::CWorkerContainer::GetTask(before + 2).isNull()) << "one run at a time";

    // A task of another run going does not end this one.
    {
        // Built and destroyed without being run. Its end must not clear the running state that
        // belongs to the queued task.
        Poco::AutoPtr<task::CRetryClaimRewardTask> stray(
            new task::CRetryClaimRewardTask(task::CAbstractTask::GenerateTaskId(), group, nullptr));
    }
    EXPECT_TRUE(recovery->IsRetryProcessRunning());

    queued->Stop();
    // This reference has to go. The run ends when its task is destroyed, and holding the task here
    // would keep the wait below from succeeding.
    queued = nullptr;
    gate.set();
    ASSERT_TRUE(WaitUntil([&] { return !recovery->IsRetryProcessRunning(); }));
    ASSERT_TRUE(WorkersIdle());

    // The next run is taken (held behind busy workers again, so the check does not race its end).
    Poco::Event again(Poco::Event::EVENT_MANUALRESET);
    busy.clear();
    for (size_t w = 0; w < Workers().size(); ++w)
    {
        busy.push_back(Make(1, nullptr, 0, &again));
        group->GetTaskManager()->AddTask(busy.back());
        ASSERT_TRUE(busy.back()->started.tryWait(kBound));
    }
    // The same id probe as above: the new run's task must be next + 1.
    const long long next = task::CAbstractTask::GenerateTaskId();
    recovery->StartRetryProcess(nullptr);
    EXPECT_TRUE(recovery->IsRetryProcessRunning()) << "a new run starts";
    EXPECT_NE(dynamic_cast<task::CRetryClaimRewardTask*>(task::CWorkerContainer::GetTask(next + 1).get()), nullptr);
    // Now the run may proceed to its end. It is waited for here so that no recovery task is left
    // using the group when the test returns.
    again.set();
    ASSERT_TRUE(WaitUntil([&] { return !recovery->IsRetryProcessRunning(); }));
    ASSERT_TRUE(WorkersIdle());
    // The group was given the manager and the manager the group, so clearing one side undoes the
    // loop between them.
    recovery->SetCoreManagerGroup(nullptr);
}

} // namespace
