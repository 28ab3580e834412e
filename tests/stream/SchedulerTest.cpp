/*
 * Runs the game and player variants of TBJTransactionScheduler against a manual clock, a recording
 * query and a recording listener, so that waits of seconds or minutes pass without real time. A
 * test starts a loop, files batches of transaction ids, lets the loop go idle, drains the
 * deliveries and then checks what was released, queried or reported. The order matters: results
 * are read only after the loop is idle and the deliveries are drained. Later tests cover stopping
 * and restarting, with a second clock that keeps an old loop from leaving, and a lookup that needs
 * no loop.
 */
#include "StreamFixture.h"

#include "blackjack/transaction/TBJTransactionScheduler.h"

#include <Poco/AutoPtr.h>

#include <condition_variable>
#include <mutex>
#include <vector>

namespace streamtest {
namespace {

typedef TBJTransactionScheduler<CBJGameTransaction> GameScheduler;
typedef TBJTransactionScheduler<CBJPlayerTransaction> PlayerScheduler;

// Both schedulers share one mutex, clock, query and listener, so a test tells them apart by the
// stream name it passes to Released() or by the kind of query recorded. Neither loop runs until
// the test starts it.
class SchedulerTest : public StreamTest
{
protected:
    void SetUp() override
    {
        StreamTest::SetUp();
        clock = new CBJManualTransactionClock(1000000);
        query = new RecordingQuery();
        shared = new Poco::Mutex();
        game = new GameScheduler(nullptr, shared, query, clock);
        player = new PlayerScheduler(nullptr, shared, query, clock);
        game->SetListener(&listener);
        player->SetListener(&listener);
    }
    // Both loops are told to stop before either is waited for. They must be gone before the
    // fixture is destroyed: the schedulers hold a plain pointer to listener, which is declared
    // last and therefore destroyed first.
    void TearDown() override
    {
        game->StopListeningGameTranQueue();
        player->StopListeningGameTranQueue();
        EXPECT_TRUE(game->WaitLoopLeft(5000));
        EXPECT_TRUE(player->WaitLoopLeft(5000));
        StreamTest::TearDown();
    }
    // Lets the running loops handle what woke them, then delivers on the render thread.
    void Settle(int loops = 1)
    {
        // The number must match the loops the test has started. Draining before they are idle
        // could miss a run that is still being released. A failed ASSERT leaves only this helper,
        // so the test itself goes on without the drain.
        ASSERT_TRUE(clock->AwaitIdle(loops));
        Drain();
    }
    void File(const Ids& ids, long long category = 0) { game->AddTransaction(category, GameTrans(ids)); }
    // Time moves first, then the loops react. A test that has to file something between the two
    // calls clock->Advance() directly.
    void Advance(long long ms, int loops = 1)
    {
        clock->Advance(ms);
        Settle(loops);
    }

    Poco::SharedPtr<CBJManualTransactionClock> clock;
    Poco::SharedPtr<RecordingQuery> query;
    Poco::SharedPtr<Poco::Mutex> shared;
    Poco::AutoPtr<GameScheduler> game;
    Poco::AutoPtr<PlayerScheduler> player;
    RecordingListener listener;
};

struct OrderCase
{
    const char* name;
    // Each inner list is one AddTransaction call and is settled before the next one.
    std::vector<Ids> filings;
    // Compared run by run, so the grouping counts as well as the ids: {6, 7} must arrive as one
    // run, not as {6} and {7}.
    std::vector<Ids> runs;
    bool missingAfter;
};

class SchedulerOrderTest : public SchedulerTest, public ::testing::WithParamInterface<OrderCase>
{
};

// With filings {1..5}, {7}, {6}, the first is released whole, 7 is held because 6 is absent, and 6
// then releases {6, 7} together. The clock never moves, so a held gap has no time to turn into a
// query.
TEST_P(SchedulerOrderTest, ReleasesConsecutiveIdsAsRuns)
{
    const OrderCase& c = GetParam();
    game->StartListeningGameTranQueue();
    for (const Ids& filing : c.filings)
    {
        File(filing);
        Settle();
    }
    std::vector<Ids> runs;
    // The type is qualified because testing::Test has a member function Run, which would hide it
    // inside a test body.
    for (const streamtest::Run& r : listener.runs)
        runs.push_back(r.ids);
    EXPECT_EQ(c.runs, runs);
    EXPECT_EQ(c.missingAfter, game->GetIsMissingMode());
    EXPECT_TRUE(query->Calls().empty());
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores. The first case shows that a fresh queue does not insist on id 1: it starts at
// 12.
INSTANTIATE_TEST_SUITE_P(
    Cases, SchedulerOrderTest,
    ::testing::Values(OrderCase{"fresh_queue_starts_at_lowest", {{12, 13}}, {{12, 13}}, false},
                      OrderCase{"gap_closed_releases_both", {{1, 2, 3, 4, 5}, {7}, {6}}, {{1, 2, 3, 4, 5}, {6, 7}}, false},
                      OrderCase{"gap_held", {{1, 2}, {4, 5}}, {{1, 2}}, true},
                      OrderCase{"duplicates_and_old_ids_ignored", {{1, 2, 3, 4, 5}, {5}, {3, 2}}, {{1, 2, 3, 4, 5}}, false},
                      OrderCase{"reordered_within_a_filing", {{3, 1, 2}}, {{1, 2, 3}}, false},
                      OrderCase{"later_ids_wait_for_the_gap", {{1}, {3}, {4}, {2}}, {{1}, {2, 3, 4}}, false}),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

// Time-outs fall at 10, 20, 30, 40, 50 and 60 s after the gap opens. The first four send a query;
// the fifth and sixth send none and report to the listener instead.
TEST_F(SchedulerTest, GapIsQueriedAfterTenSecondsFourTimesThenRetryFailedEveryTime)
{
    game->SetCurrentTranCatId(77);
    game->StartListeningGameTranQueue();
    File({1, 2}, 77);
    Settle();
    File({4}, 77);
    Settle();
    ASSERT_TRUE(game->GetIsMissingMode());

    Advance(9999);
    EXPECT_TRUE(query->Calls().empty()) << "queried before the wait was over";
    Advance(1);
    ASSERT_EQ(1u, query->Calls().size());
    EXPECT_EQ("list_game_txn", query->Calls()[0].what);
    // The query carries the last released id, 2, not the missing 3 or the held 4.
    EXPECT_EQ(2, query->Calls()[0].id);
    EXPECT_EQ(77, query->Calls()[0].gameId);

    for (int i = 0; i < 3; ++i)
        Advance(10000);
    EXPECT_EQ(4u, query->Calls().size());
    EXPECT_EQ(0, listener.retryFailed);
    Advance(10000);
    EXPECT_EQ(4u, query->Calls().size());
    EXPECT_EQ(1, listener.retryFailed);
    Advance(10000);
    EXPECT_EQ(2, listener.retryFailed) << "every later time-out reports again";
    // Six time-outs have passed by now, and each count from 0 to 4 must have been logged exactly
    // once.
    for (int count = 0; count <= 4; ++count)
        EXPECT_EQ(1, CountLog("try wait failed: missing transaction retry count: " + std::to_string(count)));

    // The refill arrives: released, and the count starts over.
    File({3}, 77);
    Settle();
    EXPECT_EQ((Ids{1, 2, 3, 4}), listener.Released("game"));
    EXPECT_EQ(0, game->GetRetryCount());
    EXPECT_FALSE(game->GetIsMissingMode());
}

TEST_F(SchedulerTest, WakeUpInsideAGapWaitLeavesTheRemainder)
{
    game->StartListeningGameTranQueue();
    File({1, 3});
    Settle();
    // Filing 3 again 3500 ms into the 10000 ms wait wakes the loop without closing the gap at 2.
    // The wait must not start afresh, or steady traffic could put the query off for ever; 10000 -
    // 3500 leaves 6500.
    clock->Advance(3500);
    File({3});
    Settle();
    EXPECT_EQ(6500, game->GetCurrentTimeout());
    Advance(6499);
    EXPECT_TRUE(query->Calls().empty());
    Advance(1);
    EXPECT_EQ(1u, query->Calls().size());
    EXPECT_EQ(6500, game->GetCurrentTimeout()) << "the next wait keeps its length";
}

struct OwedCase
{
    const char* name;
    long long category; // of the owed transaction; the stream releases category 7
    long long id;       // owed, after 1 and 2 are released
    bool waits;         // a missing wait starts and ends in a query from 2
};

// GoogleTest finds this by argument lookup and prints the case name instead of the raw bytes of
// the struct.
void PrintTo(const OwedCase& c, std::ostream* os) { *os << c.name; }

class SchedulerOwedTest : public SchedulerTest, public ::testing::WithParamInterface<OwedCase>
{
};

// No later id is filed to reveal a gap; the announced id alone has to open one. After 1 and 2,
// owing 3 or 4 starts the 10 s wait, while owing 2, or 3 of category 9, changes nothing.
TEST_P(SchedulerOwedTest, AnOwedTransactionIsWaitedForAsAGap)
{
    const OwedCase& c = GetParam();
    game->SetCurrentTranCatId(7);
    game->StartListeningGameTranQueue();
    game->SetNormalMode(true);
    File({1, 2}, 7);
    Settle();
    game->ExpectTransaction(c.category, c.id);
    Settle();
    EXPECT_EQ(c.waits, game->GetIsMissingMode());
    // A frame of another hand wakes the stream: the wait goes on.
    File({1}, 8);
    Settle();
    Advance(9999);
    EXPECT_TRUE(query->Calls().empty());
    Advance(1);
    ASSERT_EQ(c.waits ? 1u : 0u, query->Calls().size()) << "asked after the missing wait, not the silent 30 s";
    if (!c.waits)
        return;
    EXPECT_EQ(2, query->Calls()[0].id);
    File({3}, 7);
    Settle();
    EXPECT_EQ((Ids{1, 2, 3}), listener.Released("game"));
    // Releasing 3 settles a debt of 3, but a debt of 4 keeps the stream in missing mode.
    EXPECT_EQ(c.id > 3, game->GetIsMissingMode()) << "what is still owed is still waited for";
}

INSTANTIATE_TEST_SUITE_P(
    Owed, SchedulerOwedTest,
    ::testing::Values(OwedCase{"next_id", 7, 3, true}, OwedCase{"beyond_the_next", 7, 4, true},
                      OwedCase{"already_released", 7, 2, false}, OwedCase{"of_another_hand", 9, 3, false}),
    [](const ::testing::TestParamInfo<OwedCase>& info) { return std::string(info.param.name); });

TEST_F(SchedulerTest, AResetForgetsWhatWasOwed)
{
    game->SetCurrentTranCatId(7);
    game->StartListeningGameTranQueue();
    File({1}, 7);
    Settle();
    game->ExpectTransaction(7, 5);
    Settle();
    ASSERT_TRUE(game->GetIsMissingMode());
    // The reset and the change of category happen between pause and resume, so nothing is
    // delivered for a half-switched stream. Id 5 was owed in category 7; if it survived the reset,
    // category 8 would look incomplete after its id 1.
    game->PauseFiringTransactionEvent();
    game->Reset();
    game->SetCurrentTranCatId(8);
    game->ResumeFiringTransactionEvent();
    File({1}, 8);
    Settle();
    EXPECT_FALSE(game->GetIsMissingMode());
    Advance(10000);
    EXPECT_TRUE(query->Calls().empty());
}

// The table shown from a game status asked apart from the stream: until the stream releases
// something it asks for nothing (from 0 the server would send the hand again), whatever asks.
TEST_F(SchedulerTest, AStreamShownFromAStatusAsksFromNowhereUntilItReleases)
{
    game->SetCurrentTranCatId(7);
    game->StartListeningGameTranQueue();
    // Three ways of asking follow: a catch-up after being down, an immediate query, and an owed id
    // whose 10 s wait runs out. None may reach the query while nothing has been released.
    game->SetShownFromStatus(7);
    EXPECT_FALSE(game->QueryMissedWhileDown());
    game->QueryMissingNow();
    game->ExpectTransaction(7, 9);
    Settle();
    Advance(10000);
    EXPECT_TRUE(query->Calls().empty());
    File({8, 9}, 7);
    Settle();
    EXPECT_EQ((Ids{8, 9}), listener.Released("game")) << "the first frame that comes starts it";
    EXPECT_TRUE(game->QueryMissedWhileDown());
    ASSERT_EQ(1u, query->Calls().size());
    // The catch-up now has a position to ask from, the last released id 9.
    EXPECT_EQ(9, query->Calls()[0].id);
}

TEST_F(SchedulerTest, SilentHandIsQueriedAfterThirtySecondsOrThreeMinutesWhilePaused)
{
    game->StartListeningGameTranQueue();
    File({1});
    Settle();
    game->SetNormalMode(true);
    // An empty filing adds no ids and can release nothing; it wakes the loop after the mode
    // change, so that the silent wait is measured under the new mode.
    File({});
    Settle();
    Advance(29999);
    EXPECT_TRUE(query->Calls().empty());
    Advance(1);
    ASSERT_EQ(1u, query->Calls().size());
    EXPECT_EQ(1, CountLog("try wait failed: normal timeout retry count: 0"));

    game->PauseFiringTransactionEvent();
    File({});
    Settle();
    Advance(30000);
    EXPECT_EQ(1u, query->Calls().size()) << "paused: the long wait applies";
    // 30000 + 150000 makes the 180000 ms of the paused wait, counted from the pause; the second
    // query is due exactly then.
    Advance(150000);
    EXPECT_EQ(2u, query->Calls().size());
}

TEST_F(SchedulerTest, PausedRunIsDeliveredOnResumeAsQueued)
{
    game->StartListeningGameTranQueue();
    File({1, 2, 3, 4, 5});
    Settle();
    // Two pauses need two resumes. After the first resume {6, 7} must still be held, and after the
    // second it arrives as one run marked queued.
    game->PauseFiringTransactionEvent();
    game->PauseFiringTransactionEvent();
    File({6, 7});
    Settle();
    EXPECT_EQ(1u, listener.runs.size());
    EXPECT_TRUE(game->GetIsQueued());
    game->ResumeFiringTransactionEvent();
    Settle();
    EXPECT_EQ(1u, listener.runs.size()) << "pauses nest";
    game->ResumeFiringTransactionEvent();
    Settle();
    ASSERT_EQ(2u, listener.runs.size());
    EXPECT_EQ((Ids{6, 7}), listener.runs[1].ids);
    EXPECT_TRUE(listener.runs[1].queued);
    EXPECT_FALSE(game->GetIsQueued());
}

TEST_F(SchedulerTest, OtherCategoryWaitsUntilItBecomesCurrent)
{
    game->SetCurrentTranCatId(8);
    game->StartListeningGameTranQueue();
    File({1, 2}, 8);
    // Filed while category 8 is current, these are kept, not dropped, and they also outlive the
    // Reset() below. They are released without being filed again once 9 becomes current.
    File({1, 2, 3}, 9);
    Settle();
    EXPECT_EQ((Ids{1, 2}), listener.Released("game"));
    game->PauseFiringTransactionEvent();
    game->Reset();
    game->SetCurrentTranCatId(9);
    game->ResumeFiringTransactionEvent();
    Settle();
    EXPECT_EQ((Ids{1, 2, 1, 2, 3}), listener.Released("game"));
    EXPECT_EQ(9, game->GetInGameIdentity()->GetGameId());
}

TEST_F(SchedulerTest, ResetStreamsRestartDifferentlyForGameAndPlayer)
{
    // A game stream restarts at id 1 of a used queue; a player stream at the lowest id that comes.
    game->StartListeningGameTranQueue();
    player->StartListeningGameTranQueue();
    File({1, 2});
    player->AddTransaction(0, PlayerTrans({1, 2}, 5));
    Settle(2);
    game->Reset();
    player->Reset();
    // Both queues have been used and reset. The game stream now expects 1, so 40 and 41 are held
    // as lying behind a gap, while the player stream takes 40 as its new start.
    File({40, 41});
    player->AddTransaction(0, PlayerTrans({40, 41}, 5));
    Settle(2);
    EXPECT_EQ((Ids{1, 2}), listener.Released("game"));
    EXPECT_EQ((Ids{1, 2, 40, 41}), listener.Released("player"));
    EXPECT_TRUE(game->GetIsMissingMode());
}

// The first four time-outs each query from id 1, the last one released. On the fifth the player
// stream skips the missing 2 and releases 3 and 4, where a game stream would report retryFailed.
TEST_F(SchedulerTest, PlayerGapIsAskedByPtidAndGivenUpWithoutEndingTheTable)
{
    player->StartListeningGameTranQueue();
    player->AddTransaction(0, PlayerTrans({1}, 5));
    player->AddTransaction(0, PlayerTrans({3, 4}, 5));
    Settle();
    for (int i = 0; i < 5; ++i)
        Advance(10000);
    ASSERT_EQ(4u, query->Calls().size());
    for (const auto& call : query->Calls())
    {
        EXPECT_EQ("list_player_txn", call.what);
        EXPECT_EQ(1, call.id);
    }
    EXPECT_EQ(0, listener.retryFailed);
    EXPECT_EQ((Ids{1, 3, 4}), listener.Released("player"));
    EXPECT_EQ(1, CountLog("player stream gave up"));
}

// Giving up on 2 and 3 moves the stream on to 5, yet it must still tell a late id from a repeated
// one. So 3 is released after 5, out of order, and is ignored when it comes again; {2, 6} then
// delivers the last late id together with the regular next one.
TEST_F(SchedulerTest, ALateTransactionOfAGivenUpGapIsReleasedOnceWhenItComes)
{
    player->StartListeningGameTranQueue();
    player->AddTransaction(0, PlayerTrans({1}, 5));
    player->AddTransaction(0, PlayerTrans({4, 5}, 5));
    Settle();
    for (int i = 0; i < 5; ++i)
        Advance(10000);
    ASSERT_EQ((Ids{1, 4, 5}), listener.Released("player"));
    struct Step
    {
        const char* name;
        Ids filed;
        Ids released; // everything so far
    } steps[] = {
        {"one of the gap", {3}, {1, 4, 5, 3}},
        {"the same again, with released ones", {3, 1, 4}, {1, 4, 5, 3}},
        {"the rest of the gap and the next", {2, 6}, {1, 4, 5, 3, 2, 6}},
        {"all once more", {1, 2, 3, 4, 5, 6}, {1, 4, 5, 3, 2, 6}},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.name);
        player->AddTransaction(0, PlayerTrans(step.filed, 5));
        Settle();
        EXPECT_EQ(step.released, listener.Released("player"));
    }
    EXPECT_FALSE(player->GetIsMissingMode());
}

TEST_F(SchedulerTest, StreamOfAnotherPlayerIsNeverQueried)
{
    player->SetQueriesMissing(false);
    player->StartListeningGameTranQueue();
    player->AddTransaction(0, PlayerTrans({1, 3}, 6));
    Settle();
    for (int i = 0; i < 5; ++i)
        Advance(10000);
    EXPECT_TRUE(query->Calls().empty());
    // This is checked after all five waits, so it does not show at which point 3 was let past the
    // gap.
    EXPECT_EQ((Ids{1, 3}), listener.Released("player"));
}

TEST_F(SchedulerTest, ListenerFailuresAndDetachingDoNotStopTheStream)
{
    game->StartListeningGameTranQueue();
    // The listener throws on every run from here, and the run with 3 must still follow the failed
    // one with 1 and 2.
    listener.throwOnRun = true;
    File({1, 2});
    Settle();
    File({3});
    Settle();
    EXPECT_EQ((Ids{1, 2, 3}), listener.Released("game"));
    EXPECT_EQ(0, CountLog("listener failed"));

    listener.throwOnRun = false;
    game->PauseFiringTransactionEvent();
    File({4});
    Settle();
    game->ResumeFiringTransactionEvent();
    // Settle() would also drain and so deliver the run; here 4 has to stay undelivered until the
    // listener is gone.
    ASSERT_TRUE(clock->AwaitIdle(1));
    game->SetListener(nullptr); // detached after release, before delivery
    Drain();
    // Only {1, 2} and {3} were delivered. The run with 4 is dropped, but the queued flag must
    // still clear.
    EXPECT_EQ(2u, listener.runs.size());
    EXPECT_FALSE(game->GetIsQueued());
}

TEST_F(SchedulerTest, StopEndsTheLoopAndStartResumesWithFiledTransactions)
{
    game->StartListeningGameTranQueue();
    File({1});
    Settle();
    game->StopListeningGameTranQueue();
    ASSERT_TRUE(game->WaitLoopLeft(5000));
    File({2, 3});
    // With no loop running there is none to wait for, so Settle() does not fit here. Ids 2 and 3
    // stay filed until the next start.
    Drain();
    EXPECT_EQ((Ids{1}), listener.Released("game"));
    game->StartListeningGameTranQueue();
    Settle();
    EXPECT_EQ((Ids{1, 2, 3}), listener.Released("game"));

    // Stop then start at once: the start waits for the old loop, so one loop runs.
    game->StopListeningGameTranQueue();
    game->StartListeningGameTranQueue();
    File({4});
    Settle();
    // A second loop left over from the quick restart would show up here as another sleeper.
    EXPECT_EQ(1, clock->Sleepers());
    EXPECT_EQ((Ids{1, 2, 3, 4}), listener.Released("game"));
}

// Wake events on a manual clock; Hold() keeps the waiters of the events made so far from coming
// back out of a wait, signalled or not, until Release(): a loop that is slow to leave.
class HoldingClock : public CBJTransactionClock
{
public:
    explicit HoldingClock(const Poco::SharedPtr<CBJManualTransactionClock>& inner) : m_inner(inner) {}
    long long NowMs() const override { return m_inner->NowMs(); }
    Poco::SharedPtr<IBJWakeEvent> CreateWakeEvent() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        Poco::SharedPtr<Event> e(new Event(*this, m_inner->CreateWakeEvent()));
        m_events.push_back(e); // kept alive: the scheduler drops an event it never waited on
        return e;
    }
    void Hold()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (Poco::SharedPtr<Event>& e : m_events)
            e->held = true;
    }
    void Release()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (Poco::SharedPtr<Event>& e : m_events)
            e->held = false;
        // The flags are cleared under the mutex that the waiters check them with, so no waiter can
        // miss the change and sleep on.
        m_released.notify_all();
    }

private:
    // Refers back to its clock by plain reference, as a shared pointer would form a cycle with
    // m_events. The clock must therefore outlive any wait on the event.
    struct Event : IBJWakeEvent
    {
        Event(HoldingClock& c, Poco::SharedPtr<IBJWakeEvent> i) : clock(c), inner(i) {}
        void Set() override { inner->Set(); }
        void Reset() override { inner->Reset(); }
        bool Wait(long ms) override
        {
            // The inner wait runs without the mutex; holding it here would block Hold(), Release()
            // and CreateWakeEvent() for as long as a loop sleeps. The result is kept and returned
            // once the hold ends.
            const bool signalled = inner->Wait(ms);
            std::unique_lock<std::mutex> lock(clock.m_mutex);
            clock.m_released.wait(lock, [this] { return !held; });
            return signalled;
        }
        HoldingClock& clock;
        Poco::SharedPtr<IBJWakeEvent> inner;
        // Guarded by the mutex of the clock. It starts false, so an event made after Hold() works
        // normally.
        bool held = false;
    };
    Poco::SharedPtr<CBJManualTransactionClock> m_inner;
    std::mutex m_mutex;
    std::condition_variable m_released;
    std::vector<Poco::SharedPtr<Event>> m_events;
};

TEST_F(SchedulerTest, AStartWhileTheOldLoopIsStillLeavingRunsTheStreamAtOnce)
{
    // The wrapped events still sleep on the fixture's manual clock, so Settle() sees this
    // scheduler's loop as well.
    Poco::SharedPtr<HoldingClock> holding(new HoldingClock(clock));
    Poco::AutoPtr<GameScheduler> slow(new GameScheduler(nullptr, shared, query, holding));
    slow->SetListener(&listener);
    slow->StartListeningGameTranQueue();
    slow->AddTransaction(0, GameTrans({1}));
    Settle();
    EXPECT_EQ((Ids{1}), listener.Released("game"));

    // The hold has to come before the stop, so that the old loop is caught on its way out while
    // the restarted one already serves the stream.
    holding->Hold();
    slow->StopListeningGameTranQueue();
    slow->StartListeningGameTranQueue();
    EXPECT_TRUE(slow->GetIsListeningGameTranQueue()) << "never a dead stream reported as listening";
    slow->AddTransaction(0, GameTrans({2, 3}));
    Settle();
    EXPECT_EQ((Ids{1, 2, 3}), listener.Released("game"));

    // Let go, the old loop leaves without touching the stream; one loop goes on.
    holding->Release();
    slow->AddTransaction(0, GameTrans({4}));
    Settle();
    EXPECT_EQ((Ids{1, 2, 3, 4}), listener.Released("game"));
    // TearDown() stops only game and player. This scheduler and its clock are locals, so its loops
    // must be finished before the test returns.
    slow->StopListeningGameTranQueue();
    EXPECT_TRUE(slow->JoinLoops(5000));
}

// The lookup succeeds only when every id of the inclusive range is present, but returns just those
// that match the second number. Ids 4 and 6 alone fail for 4..6; adding 5, filed with 8 instead of
// 7, completes the range, and the result is still only 4 and 6.
TEST_F(SchedulerTest, RangeLookupForTheResolver)
{
    game->AddTransaction(9, {GameTran(4, 7), GameTran(6, 7)});
    std::vector<Poco::AutoPtr<CBJGameTransaction>> out;
    EXPECT_FALSE(game->GetTransaction(out, 9, 7, 4, 6));
    game->AddTransaction(9, {GameTran(5, 8)});
    out.clear();
    ASSERT_TRUE(game->GetTransaction(out, 9, 7, 4, 6));
    ASSERT_EQ(2u, out.size());
    EXPECT_EQ(4, out[0]->GetTranId());
    EXPECT_EQ(6, out[1]->GetTranId());
    out.clear();
    // A range whose end lies below its start, 7..6, is empty: nothing is missing, so it succeeds
    // without results.
    EXPECT_TRUE(game->GetTransaction(out, 9, 7, 7, 6));
    EXPECT_TRUE(out.empty());
}

} // namespace
} // namespace streamtest
