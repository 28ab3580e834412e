// A bet the table does not take: given back on the view with the chips the table holds for the
// user, the user asked for a bet again (in this hand, or in the next one when this hand is past
// betting) and the minute without a bet counting again; a refusal of a bet the table holds after
// all leaves the user in his hand.
#include "TableFixture.h"

#include "blackjack/controller/CBJIdlePlayerActionController.h"

namespace tabletest {
namespace {

const long long kBet = 500;

// The emulator serves the whole suite: the lines it wrote since `mark`.
std::vector<std::string> TraceSince(const testserver::TableEmulator& emulator, size_t mark)
{
    std::vector<std::string> trace = emulator.Trace();
    trace.erase(trace.begin(), trace.begin() + static_cast<long>(std::min(mark, trace.size())));
    return trace;
}

class RefusedBetTest : public TableControllerTest
{
protected:
    // Seated at a plain hand, its join shown.
    void SitDown()
    {
        ASSERT_TRUE(SitDownToAPlainHand()) << Join(Emulator().Trace());
        view->names[user] = "U";
        RunFor(2);
    }
    bool NoBetMinuteRuns() const { return controller->GetIdlePlayerActionController()->IsLeaveGameRunning(); }
    long long OwnChips() const { return controller->GetGameInfo()->GetCurrentPlayer()->GetChipStock(); }
    bool Asked() const { return HasLine(view->log, "AskForBet"); }
    // The user's chips as the server holds them (the table takes them from his account).
    void SetServerChips(long long chips)
    {
        std::lock_guard<std::recursive_mutex> lock(s_api->world().mutex());
        s_api->world().findByPid(user)->chips = chips;
    }
};

struct RefusalCase
{
    const char* name;
    int errCode;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class RefusedInBettingTest : public RefusedBetTest, public ::testing::WithParamInterface<RefusalCase>
{
};

// Refused while the hand takes bets: asked again at once, and the next bet plays the hand.
TEST_P(RefusedInBettingTest, TheUserIsAskedAgainAtOnceAndTheNextBetPlays)
{
    SitDown();
    const long long chips = Emulator().GetChips(user);
    Emulator().RefuseNext("bj_set_bet", GetParam().errCode);
    controller->SetBet(kBet, false);
    EXPECT_FALSE(NoBetMinuteRuns()) << "stopped while the bet is out";
    ASSERT_TRUE(RunUntil([&] { return Asked(); }, 10)) << Join(view->log);
    EXPECT_EQ(1, Count(view->log, "GiveBack U " + std::to_string(chips))) << Join(view->log);
    EXPECT_EQ(1, Count(view->log, "AskForBet"));
    EXPECT_TRUE(NoBetMinuteRuns()) << "the minute without a bet counts again";
    EXPECT_FALSE(controller->IsOwnPlayerBet());
    EXPECT_FALSE(HasLine(view->log, "ConnectionProblem"));

    ASSERT_TRUE(PlayHand({"stand"}, -1, kBet)) << Join(view->log) << Join(Emulator().Trace());
    // U 5+6 loses to the dealer's 10+8.
    EXPECT_EQ(chips - kBet, Emulator().GetChips(user));
    EXPECT_EQ(Emulator().GetChips(user), OwnChips());
}

INSTANTIATE_TEST_SUITE_P(Refusals, RefusedInBettingTest,
                         ::testing::Values(RefusalCase{"game_logic", testserver::TableEmulator::kErrRefused},
                                           RefusalCase{"ignorable", testserver::TableEmulator::kErrDuplicate},
                                           RefusalCase{"game_mismatch", testserver::TableEmulator::kErrGameMismatch}),
                         [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

// The others' hand is dealt before the user's bet comes: the table refuses it as past betting. The
// bet is given back now, and the question comes when the next hand takes bets.
TEST_F(RefusedBetTest, RefusedPastBettingIsAskedForInTheNextHand)
{
    SitDown();
    const long long chips = Emulator().GetChips(user);
    const long long refusedIn = GameId();
    ASSERT_TRUE(Emulator().BotsBet(tableId));
    serverTimeouts = true; // the bot's hand is dealt and moved on by the table itself
    ASSERT_TRUE(RunUntil(
        [&] { return controller->GetGameInfo()->GetGameStage() != blackjack::transaction::EBJGameStage_Betting; },
        30))
        << Join(view->log);
    const size_t mark = Emulator().Trace().size();
    controller->SetBet(kBet, false);
    ASSERT_TRUE(RunUntil([&] { return HasLine(view->log, "GiveBack U"); }, 10)) << Join(view->log);
    EXPECT_TRUE(HasLine(TraceSince(Emulator(), mark), "betting is over")) << Join(TraceSince(Emulator(), mark));
    EXPECT_EQ(1, Count(view->log, "GiveBack U " + std::to_string(chips))) << Join(view->log);
    EXPECT_TRUE(NoBetMinuteRuns());
    ASSERT_EQ(refusedIn, GameId());
    EXPECT_FALSE(Asked()) << "not in a hand past betting";

    ASSERT_TRUE(RunUntil([&] { return Asked(); }, 60)) << Join(view->log);
    EXPECT_NE(refusedIn, GameId()) << "asked in the next hand";
    EXPECT_EQ(blackjack::transaction::EBJGameStage_Betting, controller->GetGameInfo()->GetGameStage());
    EXPECT_EQ(1, Count(view->log, "AskForBet"));
    EXPECT_TRUE(NoBetMinuteRuns());
    RunFor(5);
    EXPECT_EQ(1, Count(view->log, "AskForBet")) << "once";
    ASSERT_TRUE(PlayHand({"stand", "stand", "stand"}, 0, kBet)) << Join(view->log) << Join(Emulator().Trace());
    EXPECT_EQ(Emulator().GetChips(user), OwnChips());
}

// The app believes in more chips than the table holds for the user: the stake is refused as out
// of range, and the table's figure is what the seat shows from then on.
TEST_F(RefusedBetTest, AStakeAboveTheTablesChipsShowsTheTablesChips)
{
    SitDown();
    SetServerChips(50); // the room's minimum is 100
    ASSERT_GT(OwnChips(), kBet);
    const size_t mark = Emulator().Trace().size();
    controller->SetBet(kBet, false);
    ASSERT_TRUE(RunUntil([&] { return Asked(); }, 10)) << Join(view->log) << Join(TraceSince(Emulator(), mark));
    EXPECT_TRUE(HasLine(TraceSince(Emulator(), mark), "bet out of range"));
    EXPECT_EQ(1, Count(view->log, "GiveBack U 50")) << Join(view->log);
    EXPECT_EQ(50, OwnChips());
    EXPECT_TRUE(NoBetMinuteRuns());
}

// The stake reached the table (its answer lost on the way), and the copy whose answer the app
// reads is refused: the table's status shows the stake, so the hand is the user's and starts.
TEST_F(RefusedBetTest, ARefusalOfABetTheTableHoldsLeavesTheUserInHisHand)
{
    SitDown();
    const long long chips = Emulator().GetChips(user);
    const testserver::TableReply taken = Emulator().Handle(
        "game", "perform_act", token,
        {{"gamble_id", "2"}, {"room_id", std::to_string(room)}, {"table_id", std::to_string(tableId)},
         {"game_id", std::to_string(GameId())}, {"pid", std::to_string(user)}, {"action_type", "bj_set_bet"},
         {"bet_amount", std::to_string(kBet)}});
    ASSERT_TRUE(taken.suc) << taken.errMsg;
    SetServerChips(Emulator().GetChips(user));
    Emulator().RefuseNext("bj_set_bet", testserver::TableEmulator::kErrRefused);
    controller->SetBet(kBet, false);
    ASSERT_TRUE(RunUntil([&] { return controller->IsOwnPlayerBet(); }, 10)) << Join(view->log);
    EXPECT_FALSE(HasLine(view->log, "GiveBack")) << Join(view->log);
    EXPECT_FALSE(Asked());
    EXPECT_FALSE(NoBetMinuteRuns());
    ASSERT_TRUE(RunUntil([&] { return !view->panels.empty(); }, 30)) << Join(view->log) << Join(Emulator().Trace());
    const long long game = GameId();
    controller->Stand(view->panels.front().hand, false);
    ASSERT_TRUE(RunUntil([&] { return !view->endGames.empty() && GameId() != game; }, 30)) << Join(view->log);
    EXPECT_EQ(chips - kBet, Emulator().GetChips(user));
}

} // namespace
} // namespace tabletest
