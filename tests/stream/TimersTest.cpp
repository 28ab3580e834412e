/*
 * Checks the delayed actions of the idle-player and virtual-player controllers by advancing engine
 * time and reading the calls that reach a recording table. Idle timers start as soon as they are
 * requested. A virtual player's move first goes into the animation queue, and its think time
 * begins when that queued step runs. QueueRecorder holds the steps so a test decides when that
 * happens, and ScriptedDraws fixes the random part of the delay. Most checks look just before and
 * just after the due time.
 */
#include "StreamFixture.h"

#include "blackjack/controller/CBJIdlePlayerActionController.h"
#include "blackjack/controller/CBJVirtualPlayerActionController.h"
#include "engine/base/Director.h"

#include <Poco/AutoPtr.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace streamtest {
namespace {

using namespace blackjack::controller;
using blackjack::storage::EBJActionType;
using blackjack::virtualPlayer::CBJVirtualPlayerDecision;

// Turns each call into a short text with its arguments, so one vector comparison checks the calls,
// their order and their number.
class RecordingTable : public IBJTableActionTarget
{
public:
    void StandIdlePlayer(const long long& pid) override { calls.push_back("stand idle " + std::to_string(pid)); }
    void RejectInsuranceIdlePlayer(const long long& pid) override
    {
        calls.push_back("reject insurance " + std::to_string(pid));
    }
    void SetCallLeaveRoomByIdle60sec(bool called) override { calls.push_back(called ? "idle leave" : "no idle leave"); }
    void LeaveGame(bool immediately, bool virtualPlayer) override
    {
        // Gives "leave now" or "leave after", with " virtual" added for a virtual player.
        calls.push_back(std::string("leave ") + (immediately ? "now" : "after") + (virtualPlayer ? " virtual" : ""));
    }
    void NotifyServerStartGame() override { calls.push_back("start"); }
    void NotifyServerEndGame() override { calls.push_back("end"); }
    void OnXSellLoadingCompleted() override { calls.push_back("xsell"); }
    void Split(int hand, bool v) override { calls.push_back("split " + std::to_string(hand) + (v ? " virtual" : "")); }
    void Hit(int hand, bool v) override { calls.push_back("hit " + std::to_string(hand) + (v ? " virtual" : "")); }
    void Double(int hand, bool v) override { calls.push_back("double " + std::to_string(hand) + (v ? " virtual" : "")); }
    void Stand(int hand, bool v) override { calls.push_back("stand " + std::to_string(hand) + (v ? " virtual" : "")); }
    std::vector<std::string> calls;
};

class TimersTest : public StreamTest
{
protected:
    void SetUp() override
    {
        StreamTest::SetUp();
        idle = new CBJIdlePlayerActionController();
        idle->SetBlackJackController(&table);
    }
    void TearDown() override
    {
        // Releases the fixture's reference to the controller before the base class drains the
        // queue and resets the engine.
        idle = nullptr;
        StreamTest::TearDown();
    }
    static void Advance(double seconds) { engine::Director::getInstance()->advance(seconds); }

    // Declared before idle, so it is destroyed after it; the controller is given the bare address
    // of this object.
    RecordingTable table;
    Poco::AutoPtr<CBJIdlePlayerActionController> idle;
};

struct TimerCase
{
    const char* name;
    std::function<void(CBJIdlePlayerActionController&)> start;
    // Has to equal the delay that start passes to the controller, because the test builds its time
    // window around it.
    double seconds;
    std::vector<std::string> calls;
};

class IdleTimerTest : public TimersTest, public ::testing::WithParamInterface<TimerCase>
{
};

TEST_P(IdleTimerTest, FiresOnceAfterItsDelay)
{
    const TimerCase& c = GetParam();
    c.start(*idle);
    // Stops 0.05 seconds short, about three frames at 1/60 second, and the next step ends 0.05
    // past the due time. For a 3 second timer the call has to arrive between 2.95 and 3.05.
    Advance(c.seconds - 0.05);
    EXPECT_TRUE(table.calls.empty()) << "fired early";
    Advance(0.1);
    EXPECT_EQ(c.calls, table.calls);
    // Twice the longest delay in the cases, so a timer that repeated would add calls here.
    Advance(120);
    EXPECT_EQ(c.calls, table.calls) << "one-shot";
}

// Cases differ in which call the timer makes. An idle stand or insurance acts for the player,
// while an idle hit expects an empty list, so there the checks prove that nothing happens at all.
// The leave case expects the idle flag to be set before the table is left.
INSTANTIATE_TEST_SUITE_P(
    Timers, IdleTimerTest,
    ::testing::Values(
        TimerCase{"idle_stand_after_3", [](CBJIdlePlayerActionController& c) { c.TakeIdlePlayerAction(77, blackjack::storage::EBJActionType_Stand, 0, 3); }, 3, {"stand idle 77"}},
        TimerCase{"idle_insurance_after_10", [](CBJIdlePlayerActionController& c) { c.TakeIdlePlayerAction(78, blackjack::storage::EBJActionType_Insure, 0, 10); }, 10, {"reject insurance 78"}},
        TimerCase{"other_idle_action_does_nothing", [](CBJIdlePlayerActionController& c) { c.TakeIdlePlayerAction(79, blackjack::storage::EBJActionType_Hit, 0, 3); }, 3, {}},
        TimerCase{"table_insurance_after_25", [](CBJIdlePlayerActionController& c) { c.TakeIdleTableInsuranceAction({5, 9}, 25); }, 25, {"reject insurance 5", "reject insurance 9"}},
        TimerCase{"leave_without_bet_after_60", [](CBJIdlePlayerActionController& c) { c.StartLeaveGameAction(60); }, 60, {"idle leave", "leave now"}},
        TimerCase{"game_start_after_its_delay", [](CBJIdlePlayerActionController& c) { c.StartGameAction(8); }, 8, {"start"}},
        TimerCase{"game_end_after_20", [](CBJIdlePlayerActionController& c) { c.StartEndGameAction(20); }, 20, {"end"}},
        TimerCase{"cross_sell_wait_after_3", [](CBJIdlePlayerActionController& c) { c.StartXSellLoadingAction(3); }, 3, {"xsell"}}),
    [](const ::testing::TestParamInfo<TimerCase>& info) { return std::string(info.param.name); });

TEST_F(TimersTest, LeaveKeepsTheFirstStartAndEndTheLast)
{
    idle->StartLeaveGameAction(60);
    idle->StartEndGameAction(20);
    Advance(10);
    idle->StartLeaveGameAction(60);
    idle->StartEndGameAction(20);
    // Time is now 29.9. The first end timer would have fired at 20, so silence here shows that the
    // second start replaced it; it is due at 10 + 20 = 30.
    Advance(19.9);
    EXPECT_TRUE(table.calls.empty());
    Advance(0.2);
    EXPECT_EQ((std::vector<std::string>{"end"}), table.calls) << "the end timer restarted";
    // Time goes from 30.1 to 59.9, just before the first leave timer is due at 60. A restarted one
    // would wait until 70, so the call seen at 60.1 proves the second start was ignored.
    Advance(29.8);
    EXPECT_EQ(1u, table.calls.size());
    Advance(0.2);
    EXPECT_EQ((std::vector<std::string>{"end", "idle leave", "leave now"}), table.calls)
        << "the leave timer kept its first start";
}

TEST_F(TimersTest, InsuranceListShrinksAndAnEmptyListCancels)
{
    idle->TakeIdleTableInsuranceAction({5, 9}, 25);
    idle->RemoveIdleTableInsurancePlayer(5);
    // Player 42 was never in the list; removing an unknown id has to leave player 9 and the
    // running timer alone.
    idle->RemoveIdleTableInsurancePlayer(42);
    Advance(25.1);
    EXPECT_EQ((std::vector<std::string>{"reject insurance 9"}), table.calls);

    table.calls.clear();
    idle->TakeIdleTableInsuranceAction({5, 9}, 25);
    idle->RemoveIdleTableInsurancePlayer(5);
    idle->RemoveIdleTableInsurancePlayer(9);
    // Well past the 25 seconds, so a timer left running with an empty list would have had its
    // chance to act.
    Advance(30);
    EXPECT_TRUE(table.calls.empty());
}

TEST_F(TimersTest, StopsAndAMissingControllerSilenceTheTicks)
{
    idle->TakeIdlePlayerAction(7, blackjack::storage::EBJActionType_Stand, 0, 3);
    idle->StartEndGameAction(20);
    idle->StopAllAction();
    // Both timers, due at 3 and 20, would have fired by now if StopAllAction had missed one.
    Advance(30);
    EXPECT_TRUE(table.calls.empty());
    idle->StartGameAction(1);
    // Cleared while the one second timer is pending, so its tick has to cope with having no table
    // to call.
    idle->SetBlackJackController(nullptr);
    Advance(2);
    EXPECT_TRUE(table.calls.empty());
}

class ScriptedDraws : public blackjack::virtualPlayer::IBJRandomSource
{
public:
    void Seed(long) override {}
    long Next() override
    {
        // An empty script draws 0, so a test lists only the draws it cares about.
        const long v = draws.empty() ? 0 : draws.front();
        if (!draws.empty())
            draws.pop_front();
        return v;
    }
    std::deque<long> draws;
};

// Stores the steps instead of running them. The test calls a step by hand, which stands for the
// animations ahead of it having finished.
class QueueRecorder : public IBJAnimationQueue
{
public:
    void SetParentName(const char* name) override { parent = name; }
    void PushAction(const std::function<void()>& step) override { steps.push_back(step); }
    std::string parent;
    std::vector<std::function<void()>> steps;
};

struct ThinkCase
{
    const char* name;
    // A plain int cast to the decision enum in the test. In the cases 0 stands, 1 splits, 2 hits
    // and 3 doubles.
    int decision;
    // Think time class, cast in the same way: 0 is short, 1 medium and 2 long in the cases.
    int thinkClass;
    long draw;
    double seconds;
    std::vector<std::string> calls;
};

class VirtualPlayerTimerTest : public TimersTest, public ::testing::WithParamInterface<ThinkCase>
{
};

TEST_P(VirtualPlayerTimerTest, MovesAfterItsThinkTime)
{
    const ThinkCase& c = GetParam();
    ScriptedDraws random;
    random.draws = {c.draw};
    Poco::AutoPtr<CBJVirtualPlayerActionController> vp(new CBJVirtualPlayerActionController(&random));
    vp->SetBlackJackController(&table);
    QueueRecorder queue;
    vp->SetInGameViewController(&queue);
    // Attaching the queue is enough for the controller to give its own name as the parent.
    EXPECT_EQ("CBJVirtualPlayerActionController", queue.parent);
    Poco::AutoPtr<CBJVirtualPlayerDecision> decision(new CBJVirtualPlayerDecision());
    decision->SetDecision(static_cast<blackjack::storage::EBJDecisionType>(c.decision));
    decision->SetDecisionTime(static_cast<blackjack::storage::EBJDecisionTimeType>(c.thinkClass));
    vp->TakeAction(decision, 1);
    // Longer than the longest think time in the cases, 5 seconds, so a timer started by TakeAction
    // itself would already have moved.
    Advance(10);
    EXPECT_TRUE(table.calls.empty()) << "waits for the animations before it";
    ASSERT_EQ(1u, queue.steps.size());
    // Running the step starts the think time, so the seconds below count from here and not from
    // TakeAction.
    queue.steps[0]();
    queue.steps.clear();
    Advance(c.seconds - 0.05);
    EXPECT_TRUE(table.calls.empty());
    Advance(0.1);
    EXPECT_EQ(c.calls, table.calls);
}

// Stopping has to cancel a move that has no timer yet, since its step is still in the queue. It
// also must not block moves requested later, which the second half checks with the same
// controller.
TEST_F(TimersTest, AStoppedVirtualPlayerSendsNoMoveQueuedBehindTheAnimations)
{
    ScriptedDraws random;
    // Covers one draw; if the second move draws as well, the empty script gives 0 again.
    random.draws = {0};
    Poco::AutoPtr<CBJVirtualPlayerActionController> vp(new CBJVirtualPlayerActionController(&random));
    vp->SetBlackJackController(&table);
    QueueRecorder queue;
    vp->SetInGameViewController(&queue);
    Poco::AutoPtr<CBJVirtualPlayerDecision> decision(new CBJVirtualPlayerDecision());
    decision->SetDecision(blackjack::storage::EBJDecisionType_Hit);
    decision->SetDecisionTime(blackjack::storage::EBJDecisionTimeType_Short);

    // Stopped while the move still waits behind the animations: the step runs and sends nothing.
    vp->TakeAction(decision, 0);
    vp->StopTakingAction();
    // The step is still in the queue after the stop, so the cancel has to take effect when the
    // step runs.
    ASSERT_EQ(1u, queue.steps.size());
    queue.steps[0]();
    queue.steps.clear();
    Advance(10);
    EXPECT_TRUE(table.calls.empty());

    // The next turn's move is played as usual.
    vp->TakeAction(decision, 1);
    ASSERT_EQ(1u, queue.steps.size());
    queue.steps[0]();
    Advance(1.1);
    // Hand 1 belongs to the second request. The stopped one was for hand 0, so a late "hit 0
    // virtual" would fail this comparison.
    EXPECT_EQ(std::vector<std::string>{"hit 1 virtual"}, table.calls);
}

// The draw lengthens a medium think: draw 0 gives 2 seconds and draw 2 gives 4. Decisions 9 and 6
// both end in a stand, while 7 makes no call even after the delay has passed.
INSTANTIATE_TEST_SUITE_P(
    Moves, VirtualPlayerTimerTest,
    ::testing::Values(ThinkCase{"short_think_one_second", 2, 0, 0, 1, {"hit 1 virtual"}},
                      ThinkCase{"medium_think_two_seconds", 3, 1, 0, 2, {"double 1 virtual"}},
                      ThinkCase{"medium_think_four_seconds", 1, 1, 2, 4, {"split 1 virtual"}},
                      ThinkCase{"long_think_five_seconds", 0, 2, 0, 5, {"stand 1 virtual"}},
                      ThinkCase{"no_decision_stands", 9, 0, 0, 1, {"stand 1 virtual"}},
                      ThinkCase{"blackjack_stands", 6, 0, 0, 1, {"stand 1 virtual"}},
                      ThinkCase{"minimum_bet_does_nothing", 7, 0, 0, 1, {}}),
    [](const ::testing::TestParamInfo<ThinkCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace streamtest
