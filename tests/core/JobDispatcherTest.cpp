/*
 * Drives a job dispatcher with scripted jobs and checks queue order, retries, pausing, stopping
 * and shutdown. A Script travels as the job's input: the dispatcher's hooks pick their answers
 * from it, while the owner's body records name, thread and overlap and then does what the script
 * asks. A test queues jobs, starts the dispatcher and waits on the JobOutput that shares the job's
 * tracker. A script has to be filled in before the worker can reach its job, so tests that change
 * one queue first and start afterwards. The closing tests use the tracker, the gate and the output
 * handle without a dispatcher.
 */
#include "CoreFixture.h"
#include "QVFramework/jobs/JobDispatcherImpl.h"
#include "QVFramework/jobs/JobOutput.h"

#include <gtest/gtest.h>

#include <Poco/Event.h>
#include <Poco/Mutex.h>
#include <Poco/Thread.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace QVFramework;

namespace
{

// Upper bound for what must happen; a green run never gets near it.
const long kBound = coretest::kBound;
// How long a test watches for something that must not happen.
const long kQuiet = 60;

// What one job does; read by the owner's body and by the hooks.
struct Script : JobParamBase
{
    std::string name;
    std::vector<int> pre{0};  // JobPreExecute answer per try; the last repeats
    std::vector<int> post{0}; // JobPostExecute answer per body run; the last repeats
    bool throws = false;
    // Manual reset keeps it set after the first run, so a test may begin waiting before or after
    // the body got here.
    Poco::Event entered{Poco::Event::EVENT_MANUALRESET};
    Poco::Event* release = nullptr; // when set, the body waits for it
    // Called on the worker thread with the owner's mutex released, so it may call the dispatcher,
    // even stop().
    std::function<void()> during;
    std::atomic<int> preTries{0};
    // Raised near the end of the body, before a scripted throw, so a throwing run counts as well.
    std::atomic<int> runs{0};
};
typedef Poco::SharedPtr<Script> ScriptPtr;

// Carries no data; the tests need an output object only for its identity, which data() is compared
// with.
struct Result : JobParamBase
{
};

// The mutex guards the four records below it, because bodies write them on the worker while the
// test thread may be reading.
class Owner
{
public:
    void Body(JobParamSet set)
    {
        // The cast is to a reference, so an input that is not a Script throws std::bad_cast
        // instead of giving a null pointer.
        Script& s = dynamic_cast<Script&>(*set.input());
        {
            // This scope ends before the waits below. Held any longer, the lock would block
            // Order() for as long as a test keeps the body waiting.
            Poco::Mutex::ScopedLock lock(mutex);
            order.push_back(s.name);
            threads.insert(Poco::Thread::currentTid());
            // The count goes up before it is compared, so one body alone gives 1 and two
            // overlapping bodies give 2.
            maxActive = std::max(maxActive, ++active);
        }
        s.entered.set();
        if (s.release)
            s.release->wait();
        if (s.during)
            s.during();
        {
            Poco::Mutex::ScopedLock lock(mutex);
            --active;
        }
        // Has to come before the throw and before JobPostExecute, which uses runs - 1 as its
        // index.
        ++s.runs;
        if (s.throws)
            throw std::runtime_error("body failed");
    }

    // Returns a copy made under the lock, so the caller can compare it while the worker goes on
    // appending.
    std::vector<std::string> Order()
    {
        Poco::Mutex::ScopedLock lock(mutex);
        return order;
    }

    Poco::Mutex mutex;
    std::vector<std::string> order;
    std::set<Poco::Thread::TID> threads;
    int active = 0;
    int maxActive = 0;
};

class ScriptedDispatcher : public JobDispatcherImpl<Owner>
{
public:
    // The worker calls the hooks overridden here, so it has to end while this part of the object
    // still exists; the base destructor would be too late.
    ~ScriptedDispatcher() override { _shutdown(); }

protected:
    // For answers {2, 0}, n = 0 gives 2, n = 1 gives 0, and larger n stay at 0. The list must hold
    // at least one answer, since size() - 1 wraps around at zero.
    static int Pick(const std::vector<int>& answers, int n)
    {
        return answers[std::min<size_t>(static_cast<size_t>(n), answers.size() - 1)];
    }
    int JobPreExecute(JobParamSet set) override
    {
        Script& s = dynamic_cast<Script&>(*set.input());
        // Counts tries and not body runs, so a job sent back here moves on to its next answer
        // although its body has not run.
        return Pick(s.pre, s.preTries++);
    }
    int JobPostExecute(JobParamSet set) override
    {
        Script& s = dynamic_cast<Script&>(*set.input());
        // Body has already raised runs, so the first run reads post[0]. Tries that ended in
        // JobPreExecute do not shift this index.
        return Pick(s.post, s.runs - 1);
    }
};

// An id of 0 makes addJob refuse the job: it returns 0 and the queue stays empty.
class RefusingDispatcher : public JobDispatcherImpl<Owner>
{
protected:
    int _getNextJobID() override { return 0; }
};

// Keeps the test's own hold on the script and tracker, which are still read after the dispatcher
// is done with the job or destroyed.
struct Queued
{
    ScriptPtr script;
    JobOutput out;
};

// Queues one job that runs Owner::Body. Without a tracker the returned handle has nothing to wait
// on, so it cannot tell whether the job ran.
template <class D>
Queued QueueOn(D& dispatcher, Owner& owner, const std::string& name, bool withTracker = true,
               int* id = nullptr)
{
    Queued q;
    q.script = new Script;
    q.script->name = name;
    JobTrackerPtr tracker = withTracker ? JobTrackerPtr(new JobTracker) : JobTrackerPtr();
    JobParamPtr output(new Result);
    JobParamSet set(tracker, output, q.script);
    int got = dispatcher.addJob(new JobQueueParam<Owner>(&owner, &Owner::Body, set));
    if (id)
        *id = got;
    // Built from the same tracker and output as the job, which is how the worker's completion
    // reaches the test.
    q.out = JobOutput(tracker, output);
    return q;
}

class JobDispatcherTest : public ::testing::Test
{
protected:
    Queued Queue(const std::string& name, bool withTracker = true, int* id = nullptr)
    {
        return QueueOn(dispatcher, owner, name, withTracker, id);
    }

    // Declared before the dispatcher and so destroyed after it: queued jobs hold a plain pointer
    // to the owner, and the dispatcher's destructor waits for the worker.
    Owner owner;
    ScriptedDispatcher dispatcher;
};

// ---- queue order and the post-execution answers ----

struct OrderCase
{
    const char* label;
    // The outer length also sets how many jobs are queued.
    std::vector<std::vector<int>> post; // per job A, B, C ...
    // May be shorter than post, as may throws; jobs beyond the end keep the Script defaults.
    std::vector<std::vector<int>> pre;
    std::vector<bool> throws;
    // Names in the order the bodies were entered, so a retried job appears once per run.
    std::vector<std::string> expected;
};

class JobOrderTest : public JobDispatcherTest, public ::testing::WithParamInterface<OrderCase>
{
};

TEST_P(JobOrderTest, JobsQueuedBeforeStartRunInOrderAndEveryWaiterIsReleased)
{
    const OrderCase& c = GetParam();
    std::vector<Queued> jobs;
    for (size_t i = 0; i < c.post.size(); ++i)
    {
        jobs.push_back(Queue(std::string(1, char('A' + i))));
        jobs.back().script->post = c.post[i];
        if (i < c.pre.size())
            jobs.back().script->pre = c.pre[i];
        if (i < c.throws.size())
            jobs.back().script->throws = c.throws[i];
    }
    EXPECT_FALSE(jobs.front().out.tryWait(0)) << "nothing runs before start";
    dispatcher.start();
    // Waits for all jobs before the order is read; a job lost on a retry shows up here as a
    // timeout.
    for (auto& j : jobs)
        ASSERT_TRUE(j.out.tryWait(kBound)) << c.label << ": job " << j.script->name << " never finished";
    EXPECT_EQ(owner.Order(), c.expected) << c.label;
    EXPECT_EQ(dispatcher.getNumberOfPendingJobs(), 0);
    EXPECT_EQ(dispatcher.getStatus(), 1) << "a throwing job does not end the worker";
}

// With {2, 0} for A, the first answer puts A behind B and C, and the second ends it: A, B, C, A.
// With {2, 2, 0} and only B waiting, A is alone in the queue after B, so its last two runs follow
// each other. A 2 from the pre-execution hook moves A behind B before its body was entered, hence
// B, A.
INSTANTIATE_TEST_SUITE_P(
    Answers, JobOrderTest,
    ::testing::Values(
        OrderCase{"all done", {{0}, {0}, {0}}, {}, {}, {"A", "B", "C"}},
        OrderCase{"retry goes behind every waiting job", {{2, 0}, {0}, {0}}, {}, {}, {"A", "B", "C", "A"}},
        OrderCase{"two retries", {{2, 2, 0}, {0}}, {}, {}, {"A", "B", "A", "A"}},
        OrderCase{"failed job does not hold the next", {{1}, {0}}, {}, {}, {"A", "B"}},
        OrderCase{"interrupted job", {{4}, {0}}, {}, {}, {"A", "B"}},
        OrderCase{"unknown answer counts as done", {{9}, {0}}, {}, {}, {"A", "B"}},
        OrderCase{"pre-execution retry skips the body once", {{0}, {0}}, {{2, 0}}, {}, {"B", "A"}},
        OrderCase{"throwing body", {{0}, {0}}, {}, {true, false}, {"A", "B"}}),
    [](const ::testing::TestParamInfo<OrderCase>& info)
    {
        std::string n = info.param.label;
        // Googletest accepts only letters, digits and underscores in a parameter name, so "two
        // retries" becomes "two_retries".
        std::replace_if(
            n.begin(), n.end(), [](char ch) { return !isalnum(static_cast<unsigned char>(ch)); }, '_');
        return n;
    });

TEST_F(JobDispatcherTest, RetriedJobReleasesItsWaiterOnlyAfterTheLastTry)
{
    Queued a = Queue("A");
    a.script->post = {2, 0};
    Queued b = Queue("B");
    // Starts as true, so the check below also fails if B's body did not run before A's last try.
    bool aDoneWhileBRan = true;
    b.script->during = [&] { aDoneWhileBRan = a.out.tracker()->isDone(); };
    dispatcher.start();
    ASSERT_TRUE(a.out.tryWait(kBound));
    EXPECT_FALSE(aDoneWhileBRan);
    EXPECT_EQ(a.script->runs, 2);
}

TEST_F(JobDispatcherTest, IdsRunFromOneAndRefusedJobsAreNotQueued)
{
    int id1 = 0, id2 = 0, id3 = 0;
    Queue("A", true, &id1);
    Queue("B", true, &id2);
    Queue("C", true, &id3);
    EXPECT_EQ(id1, 1);
    EXPECT_EQ(id2, 2);
    EXPECT_EQ(id3, 3);
    EXPECT_EQ(dispatcher.getNumberOfPendingJobs(), 3);

    RefusingDispatcher refusing;
    // A start value other than 0 shows that the 0 checked below was returned by addJob.
    int refused = 7;
    QueueOn(refusing, owner, "X", true, &refused);
    EXPECT_EQ(refused, 0);
    EXPECT_EQ(refusing.getNumberOfPendingJobs(), 0);
}

TEST_F(JobDispatcherTest, JobWithoutTrackerIsDropped)
{
    Queue("ghost", false);
    Queued b = Queue("B");
    dispatcher.start();
    // B sits behind the ghost job, so once B is done the worker has already passed the ghost and
    // no timed wait is needed.
    ASSERT_TRUE(b.out.tryWait(kBound));
    EXPECT_EQ(owner.Order(), std::vector<std::string>{"B"});
}

TEST_F(JobDispatcherTest, JobQueuedWhileRunningWakesTheIdleWorker)
{
    dispatcher.start();
    Queued a = Queue("A");
    ASSERT_TRUE(a.out.tryWait(kBound));
    // A is finished and nothing else is queued, so B runs only if the worker notices a job added
    // after the queue ran empty.
    Queued b = Queue("B");
    ASSERT_TRUE(b.out.tryWait(kBound));
}

TEST_F(JobDispatcherTest, JobsRunOnAThreadOfTheDispatchersOwn)
{
    // A framework thread (Poco::Thread::current() set) is detached from the JVM after each
    // bridge call; a named thread of our own, not one borrowed from the shared pool.
    Queued a = Queue("A");
    std::string name;
    bool framework = false;
    a.script->during = [&]
    {
        // Has to be asked inside the body: current() describes the calling thread and is null on a
        // thread that Poco did not start.
        framework = Poco::Thread::current() != nullptr;
        if (framework)
            name = Poco::Thread::current()->getName();
    };
    dispatcher.start();
    ASSERT_TRUE(a.out.tryWait(kBound));
    EXPECT_TRUE(framework);
    EXPECT_EQ(name, "JobDispatcher");
}

// ---- start, pause, resume, stop ----

TEST_F(JobDispatcherTest, StartingTwiceStartsOneWorker)
{
    dispatcher.start();
    dispatcher.start();
    std::vector<Queued> jobs;
    for (int i = 0; i < 12; ++i)
        jobs.push_back(Queue("J" + std::to_string(i)));
    // Another start with jobs possibly under way. A second worker would show as a second thread id
    // or as overlapping bodies.
    dispatcher.start();
    for (auto& j : jobs)
        ASSERT_TRUE(j.out.tryWait(kBound));
    EXPECT_EQ(owner.threads.size(), 1u);
    EXPECT_EQ(owner.maxActive, 1);
    EXPECT_EQ(dispatcher.getStatus(), 1);
}

TEST_F(JobDispatcherTest, PauseLetsTheRunningJobFinishAndHoldsTheNextUntilResume)
{
    Poco::Event release(Poco::Event::EVENT_MANUALRESET);
    Queued a = Queue("A");
    a.script->release = &release;
    Queued b = Queue("B");
    std::atomic<bool> resumed{false};
    bool bStartedAfterResume = false;
    b.script->during = [&] { bStartedAfterResume = resumed.load(); };

    dispatcher.start();
    // A is now inside its body and held there, so pause() meets a running job and the status has
    // to be 3.
    ASSERT_TRUE(a.script->entered.tryWait(kBound));
    dispatcher.pause();
    EXPECT_EQ(dispatcher.getStatus(), 3);
    release.set();
    ASSERT_TRUE(a.out.tryWait(kBound)) << "the running job completes and signals";
    EXPECT_FALSE(b.out.tryWait(kQuiet)) << "the next job waits for resume";
    // Read once, so both comparisons and the message see the same value; the worker may move from
    // 3 to 4 at any moment after A ends.
    int paused = dispatcher.getStatus();
    EXPECT_TRUE(paused == 3 || paused == 4) << paused;

    // Set before resume(), so B records true if the resume let it go and false if it slipped
    // through the pause.
    resumed = true;
    dispatcher.resume();
    EXPECT_EQ(dispatcher.getStatus(), 1);
    ASSERT_TRUE(b.out.tryWait(kBound));
    EXPECT_TRUE(bStartedAfterResume);
}

TEST_F(JobDispatcherTest, PauseAndResumeOutsideTheirStatesDoNothing)
{
    dispatcher.pause();
    EXPECT_EQ(dispatcher.getStatus(), 0);
    dispatcher.resume();
    EXPECT_EQ(dispatcher.getStatus(), 0);
    dispatcher.start();
    dispatcher.resume();
    EXPECT_EQ(dispatcher.getStatus(), 1);
    dispatcher.pause();
    dispatcher.pause();
    EXPECT_EQ(dispatcher.getStatus() == 3 || dispatcher.getStatus() == 4, true);
}

TEST_F(JobDispatcherTest, StopOnIdleReturnsAtOnce)
{
    dispatcher.stop();
    EXPECT_EQ(dispatcher.getStatus(), 0);
}

TEST_F(JobDispatcherTest, StopOnPausedDispatcherEndsTheLoop)
{
    dispatcher.start();
    dispatcher.pause();
    // No job is queued, so the worker has nothing to finish; a stop that failed to wake it would
    // hang here.
    dispatcher.stop();
    EXPECT_EQ(dispatcher.getStatus(), 0);
}

TEST_F(JobDispatcherTest, StopWaitsForTheRunningJobKeepsTheQueueAndRestarts)
{
    Poco::Event release(Poco::Event::EVENT_MANUALRESET);
    Queued a = Queue("A");
    a.script->release = &release;
    Queued b = Queue("B");
    dispatcher.start();
    ASSERT_TRUE(a.script->entered.tryWait(kBound));

    Poco::Event stopped(Poco::Event::EVENT_MANUALRESET);
    // stop() blocks until A ends, and A ends only when this thread sets release, so the call needs
    // a thread of its own.
    std::thread stopper(
        [&]
        {
            dispatcher.stop();
            stopped.set();
        });
    // Status 2 has to be reached first, or the start() below might come before stop() and test
    // nothing.
    ASSERT_TRUE(coretest::WaitUntil([&] { return dispatcher.getStatus() == 2; }));
    EXPECT_FALSE(stopped.tryWait(kQuiet)) << "stop returns only after the running job";
    dispatcher.start();
    EXPECT_EQ(dispatcher.getStatus(), 2) << "starting a stopping dispatcher does nothing";
    release.set();
    ASSERT_TRUE(stopped.tryWait(kBound));
    stopper.join();

    EXPECT_TRUE(a.out.tracker()->isDone());
    EXPECT_EQ(dispatcher.getStatus(), 0);
    EXPECT_EQ(dispatcher.getNumberOfPendingJobs(), 1);
    EXPECT_FALSE(b.out.tracker()->isDone());

    // B was kept in the queue across the stop, so the new worker takes it without a second addJob.
    dispatcher.start();
    ASSERT_TRUE(b.out.tryWait(kBound));
    EXPECT_EQ(owner.Order(), (std::vector<std::string>{"A", "B"}));
}

TEST_F(JobDispatcherTest, JobThatStopsItsOwnDispatcherDoesNotHang)
{
    // Declared outside the block so the trackers can still be read after the dispatcher is gone.
    Queued a, b;
    {
        ScriptedDispatcher local;
        a = QueueOn(local, owner, "A");
        // Runs on the worker itself, where waiting for the running job to end would mean waiting
        // for itself.
        a.script->during = [&] { local.stop(); };
        b = QueueOn(local, owner, "B");
        local.start();
        ASSERT_TRUE(a.out.tryWait(kBound));
        EXPECT_EQ(local.getNumberOfPendingJobs(), 1);
    } // the destructor waits for the loop to end
    EXPECT_FALSE(b.out.tracker()->isDone());
    EXPECT_EQ(owner.Order(), std::vector<std::string>{"A"});
}

TEST_F(JobDispatcherTest, ManyStartStopCyclesWithConcurrentProducers)
{
    std::vector<Queued> jobs[2];
    Poco::Mutex jobsMutex;
    std::thread producers[2];
    for (int p = 0; p < 2; ++p)
        producers[p] = std::thread(
            [&, p]
            {
                for (int i = 0; i < 20; ++i)
                {
                    // Queued before the lock is taken, so the producers meet each other and the
                    // start and stop cycles inside the dispatcher.
                    Queued q = Queue("P" + std::to_string(p));
                    Poco::Mutex::ScopedLock lock(jobsMutex);
                    jobs[p].push_back(q);
                }
            });
    for (int cycle = 0; cycle < 20; ++cycle)
    {
        dispatcher.start();
        dispatcher.stop();
    }
    for (auto& t : producers)
        t.join();
    dispatcher.start();
    for (auto& list : jobs)
        for (auto& j : list)
            ASSERT_TRUE(j.out.tryWait(kBound * 2));
    // A value of 2 would mean that a worker from an earlier cycle still ran a body beside a newer
    // one.
    EXPECT_EQ(owner.maxActive, 1);
}

TEST_F(JobDispatcherTest, DestroyingDiscardsQueuedJobsWithoutSignalling)
{
    Queued a;
    {
        // Never started, so the destructor meets a queued job and no worker.
        ScriptedDispatcher local;
        a = QueueOn(local, owner, "A");
    }
    EXPECT_FALSE(a.out.tracker()->isDone());
    EXPECT_TRUE(owner.Order().empty());
}

// ---- tracker, gate and handle ----

struct ProgressCase
{
    // The expected value is from + (to - from) * percent / 100: for 20, 40 and 50 that is 20 + 20
    // * 0.5 = 30.
    float from, to, percent, expected;
};

TEST(JobTrackerTest, ProgressIsInterpolatedBetweenFromAndTo)
{
    const ProgressCase cases[] = {
        {0, 100, 50, 50}, {20, 40, 50, 30}, {10, 20, 0, 10}, {10, 20, 100, 20}, {0, 100, 33.3f, 33.3f},
    };
    for (const auto& c : cases)
    {
        JobTracker tracker;
        EXPECT_TRUE(tracker.SetProgressAndContinue(c.from, c.to, c.percent));
        EXPECT_FLOAT_EQ(tracker.progress().get(), c.expected) << c.from << " " << c.to << " " << c.percent;
    }
}

TEST(JobTrackerTest, StoppedJobReportsFullProgressAndStop)
{
    JobTracker tracker;
    tracker.state().stop();
    // The false tells a body to leave, and the 10 percent passed in is not what gets reported:
    // progress reads 100.
    EXPECT_FALSE(tracker.SetProgressAndContinue(0, 100, 10));
    EXPECT_FLOAT_EQ(tracker.progress().get(), 100.0f);
    EXPECT_EQ(tracker.state().getState(), JobState::STATE_STOPPED);
}

TEST(JobTrackerTest, ClosedGateHoldsTheBodyUntilOpenedOrStopped)
{
    struct GateCase
    {
        bool stopInstead;
        bool expected;
    };
    for (GateCase c : {GateCase{false, true}, GateCase{true, false}})
    {
        JobState state;
        state.closeGate();
        std::atomic<int> answer{-1};
        std::thread body([&] { answer = state.isContinue() ? 1 : 0; });
        // Holds whether or not the thread has reached the gate yet, because answer changes only
        // after isContinue() returns.
        EXPECT_EQ(answer.load(), -1);
        if (c.stopInstead)
            state.stop();
        else
            state.openGate();
        body.join();
        EXPECT_EQ(answer.load(), c.expected ? 1 : 0);
    }
}

TEST(JobOutputTest, WaitReturnsAtOnceWithoutTrackerOrWhenDone)
{
    JobOutput empty;
    empty.wait();
    EXPECT_TRUE(empty.tryWait(0));
    EXPECT_EQ(empty.data(), nullptr);

    JobTrackerPtr tracker(new JobTracker);
    JobParamPtr output(new Result);
    JobOutput out(tracker, output);
    EXPECT_FALSE(out.tryWait(0));
    EXPECT_EQ(out.data(), output.get());
    tracker->setDone();
    // Waiting twice shows that done is a lasting state, not a signal used up by the first waiter.
    out.wait();
    out.wait();
    EXPECT_TRUE(out.tryWait(0));
}

} // namespace
