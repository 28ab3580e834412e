// Entering a room and joining its game, and the no-bet leave, against the emulator's table.
#include "TableFixture.h"

#include "blackjack/controller/CBJIdlePlayerActionController.h"

namespace tabletest {
namespace {

// One way an entry can go: a fault set at the emulator and the codes the listener must hear. The
// rows below fill it by position, so the order of the fields matters.
struct EntryCase
{
    const char* name;
    // Null means a clean run. The test checks for that first, because calling an empty
    // std::function throws.
    std::function<void(testserver::TableEmulator&)> fault;
    // Whole vectors are compared, so a second callback fails the test as much as a wrong code
    // does, and an empty vector means the callback must not come at all.
    std::vector<int> getTable;
    std::vector<int> join;
    bool joined;
};

class EntryTest : public TableControllerTest, public ::testing::WithParamInterface<EntryCase>
{
};

TEST_P(EntryTest, ListenerHearsEachReplyOnceWithItsCode)
{
    const EntryCase& c = GetParam();
    OpenTable({{}});
    MakeController();
    // Set before EnterGame, since the fault applies to the next matching request and must be
    // waiting when that request arrives.
    if (c.fault)
        c.fault(Emulator());
    Poco::AutoPtr<blackjack::storage::CBJRoom> bjRoom(new blackjack::storage::CBJRoom());
    bjRoom->SetRoomId(room);
    controller->EnterGame(bjRoom, 0, &listener, 0);
    // A fixed run, not a wait for the first reply, so a repeated callback would have time to land
    // and lengthen the vectors.
    RunFor(10);
    EXPECT_EQ(c.getTable, listener.getTable);
    EXPECT_EQ(c.join, listener.join);
    EXPECT_EQ(c.joined, GameId() != 0) << "the game is joined only on a good reply";
    EXPECT_EQ(c.joined, controller->GetIdlePlayerActionController()->IsLeaveGameRunning());
    // The table's gifts follow the user once the stream seats him.
    auto identity = controller->GetGiftConsumer()->GetPlayerInGameIdentity();
    EXPECT_EQ(c.joined, !identity.isNull());
    // The pointer is tested again because a failed EXPECT lets the test go on, and a null identity
    // would be dereferenced here.
    if (c.joined && identity)
    {
        EXPECT_EQ(tableId, identity->GetTableId());
        EXPECT_EQ(GameId(), identity->GetGameId());
        ASSERT_FALSE(identity->GetInGamePlayer().isNull());
        EXPECT_EQ(user, identity->GetInGamePlayer()->GetPlayerId());
    }
    // With get_table refused no join reply is heard, so there is no action to look for.
    if (!c.join.empty())
    {
        EXPECT_TRUE(listener.joinAction) << "the reply's action reaches the screen";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Entry, EntryTest,
    ::testing::Values(EntryCase{"granted_and_joined", nullptr, {0}, {0}, true},
                      EntryCase{"six_seats_in_the_join_reply",
                                [](testserver::TableEmulator& e) { e.OverfillNextJoinReply(); },
                                {0},
                                {IBJBlackJackControllerListener::kInvalidSeatCount},
                                false},
                      EntryCase{"join_refused_10006",
                                [](testserver::TableEmulator& e) {
                                    e.RefuseNext("join_game", testserver::TableEmulator::kErrJoinRefused);
                                },
                                {0},
                                {IBJBlackJackControllerListener::kJoinRefused},
                                false},
                      EntryCase{"get_table_refused",
                                [](testserver::TableEmulator& e) {
                                    // The listener gets -1 for a refused get_table and hears
                                    // nothing of a join. The two join faults come a step later,
                                    // after get_table was reported as 0.
                                    e.RefuseNext("get_table", testserver::TableEmulator::kErrRefused);
                                },
                                {-1},
                                {},
                                false}),
    [](const ::testing::TestParamInfo<EntryCase>& info) { return std::string(info.param.name); });

TEST_F(TableControllerTest, AWithdrawnScreenIsNeverCalled)
{
    OpenTable({});
    MakeController();
    Poco::AutoPtr<blackjack::storage::CBJRoom> bjRoom(new blackjack::storage::CBJRoom());
    bjRoom->SetRoomId(room);
    controller->EnterGame(bjRoom, 0, &listener, 0);
    // Withdrawn before the test runs the clock again, so both replies are still to come.
    controller->WithdrawListener(&listener);
    // The wait shows that the join really went through. Without it the empty lists below could
    // just mean that no reply had come yet.
    ASSERT_TRUE(RunUntil([&] { return GameId() != 0; }, 10)) << "the table is still entered";
    EXPECT_TRUE(listener.getTable.empty());
    EXPECT_TRUE(listener.join.empty());
}

TEST_F(TableControllerTest, ATableLeftBeforeItsReplyTellsNobody)
{
    OpenTable({});
    MakeController();
    Poco::AutoPtr<blackjack::storage::CBJRoom> bjRoom(new blackjack::storage::CBJRoom());
    bjRoom->SetRoomId(room);
    controller->EnterGame(bjRoom, 0, &listener, 0);
    // Dropping the fixture's pointer stands for the scene going away. The listener and the view
    // belong to the fixture and stay readable for the checks.
    controller = nullptr; // the table scene went while the request was out
    RunFor(3);
    EXPECT_TRUE(listener.getTable.empty()) << "the reply is dropped with its controller";
    EXPECT_TRUE(view->log.empty());
}

struct LeaveCase
{
    const char* name;
    // Passed to EnterAndJoin and expected back in the view's PreOnEnter line. The rows use 0 for a
    // lobby table, 1 for friends only and 2 for an invitation.
    int mode;
    bool bet;
    bool leaves;
};

class NoBetLeaveTest : public TableControllerTest, public ::testing::WithParamInterface<LeaveCase>
{
};

TEST_P(NoBetLeaveTest, AUserWhoPlacesNoBetLeavesALobbyTableAfterAMinute)
{
    const LeaveCase& c = GetParam();
    OpenTable({});
    MakeController();
    ASSERT_TRUE(EnterAndJoin(c.mode)) << c.name;
    EXPECT_TRUE(HasLine(view->log, "PreOnEnter " + std::to_string(c.mode))) << "the table keeps its mode";
    if (c.bet)
        controller->SetBet(500, false);
    // The two runs bracket the minute: at 59 s no case may have a leave in the trace, and at 61 s
    // the lobby table without a bet must have one while the other three still have none.
    RunFor(59);
    const std::string leave = "pid=" + std::to_string(user) + " action=leave";
    EXPECT_FALSE(HasLine(Emulator().Trace(), leave)) << "not before the minute is up";
    RunFor(2);
    EXPECT_EQ(c.leaves, HasLine(Emulator().Trace(), leave));
}

INSTANTIATE_TEST_SUITE_P(Modes, NoBetLeaveTest,
                         ::testing::Values(LeaveCase{"lobby_table", 0, false, true},
                                           LeaveCase{"lobby_table_with_a_bet", 0, true, false},
                                           LeaveCase{"friends_only_table", 1, false, false},
                                           LeaveCase{"invitation_table", 2, false, false}),
                         [](const ::testing::TestParamInfo<LeaveCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace tabletest
