// Hands played while the table's frames are repeated, held back or lost at a rate, as the server
// program's fault switches make them: every hand is played to its end once, settled and claimed
// once, and the chips stay the server's.
#include "TableFixture.h"

namespace tabletest {
namespace {

struct RateCase
{
    const char* name;
    std::function<void(testserver::TableEmulator&)> fault; // made once every `every` seconds
    double every;
    const char* traced;
};

void PrintTo(const RateCase& c, std::ostream* os) { *os << c.name; }

std::vector<std::string> TraceSince(const testserver::TableEmulator& emulator, size_t mark)
{
    std::vector<std::string> trace = emulator.Trace();
    trace.erase(trace.begin(), trace.begin() + static_cast<long>(std::min(mark, trace.size())));
    return trace;
}

int CountWith(const std::vector<std::string>& lines, const std::string& part)
{
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [&](const std::string& l) { return l.find(part) != std::string::npos; }));
}

class FaultsAtARateTest : public TableControllerTest, public ::testing::WithParamInterface<RateCase>
{
};

TEST_P(FaultsAtARateTest, EveryHandIsPlayedSettledAndClaimedOnce)
{
    const RateCase& c = GetParam();
    const size_t mark = Emulator().Trace().size();
    OpenTable({{}});
    serverTimeouts = true;
    MakeController();
    ASSERT_TRUE(EnterAndJoin(0)) << Join(view->log);
    double due = elapsed;
    eachTick = [&] {
        if (elapsed < due)
            return;
        c.fault(Emulator());
        due = elapsed + c.every;
    };
    const int hands = 6;
    for (int h = 0; h < hands; ++h)
    {
        const long long game = GameId();
        ASSERT_TRUE(PlayHand({"hit", "stand", "stand", "stand"}, 0))
            << "hand " << h << " (game " << game << ")" << Join(view->log) << Join(TraceSince(Emulator(), mark));
        ASSERT_EQ(Emulator().GetChips(user), controller->GetGameInfo()->GetCurrentPlayer()->GetChipStock())
            << "hand " << h << " (game " << game << ")" << Join(TraceSince(Emulator(), mark));
    }
    eachTick = nullptr;
    const std::vector<std::string> trace = TraceSince(Emulator(), mark);
    EXPECT_TRUE(HasLine(trace, c.traced)) << "the fault was made";
    EXPECT_EQ(hands, CountWith(trace, "claim pid=" + std::to_string(user) + " ")) << Join(trace);
    EXPECT_EQ(0, CountWith(trace, "refuse claim_reward")) << Join(trace);
    EXPECT_EQ(hands, Count(view->log, "StartNewGame")) << "no hand was started again" << Join(view->log);
    EXPECT_FALSE(HasLine(view->log, "ConnectionProblem"));
    EXPECT_FALSE(HasLine(view->log, "RejoinOffer"));
}

INSTANTIATE_TEST_SUITE_P(
    Rates, FaultsAtARateTest,
    ::testing::Values(
        // A repeat due after the end of its hand goes out in a frame of its own hand, not the next one's.
        RateCase{"repeated_every_4s", [](testserver::TableEmulator& e) { e.RepeatNextGameTxnInLaterFrame(); }, 4,
                 "repeat in a later frame"},
        RateCase{"repeated_every_2s", [](testserver::TableEmulator& e) { e.RepeatNextGameTxnInLaterFrame(); }, 2,
                 "repeat in a later frame"},
        // Late frames pile up while the table is quiet; then a run of them waits for frames that never
        // come, the user's stand and the hand's end among them.
        RateCase{"late_every_4s", [](testserver::TableEmulator& e) { e.HoldNextGameTxnPastTwoFrames(); }, 4,
                 "hold past two frames"},
        RateCase{"late_every_2s", [](testserver::TableEmulator& e) { e.HoldNextGameTxnPastTwoFrames(); }, 2,
                 "hold past two frames"},
        RateCase{"lost_every_4s", [](testserver::TableEmulator& e) { e.DropGameTxns(1); }, 4, "drop gtid"}),
    [](const ::testing::TestParamInfo<RateCase>& info) { return std::string(info.param.name); });

// A frame held back until frames that never come: the app knows it is owed a transaction (the reply
// to the user's move names it, or the next hand has begun before its hand's end came) and asks for
// it after the stream's missing wait, not after its 30 s of silence.
struct OwedCase
{
    const char* name;
    bool userSitsOut; // the bot plays the hand alone; its end, made by the server's time-outs, is late
};

void PrintTo(const OwedCase& c, std::ostream* os) { *os << c.name; }

class OwedTransactionTest : public TableControllerTest, public ::testing::WithParamInterface<OwedCase>
{
};

TEST_P(OwedTransactionTest, IsAskedForAfterTheMissingWait)
{
    const OwedCase& c = GetParam();
    const size_t mark = Emulator().Trace().size();
    ASSERT_TRUE(SitDownToAPlainHand());
    double held = -1;   // when the late transaction was made
    double shown = -1;  // when the view showed it
    const std::string line = c.userSitsOut ? "EndGame" : "Stand U 0";
    eachTick = [&] {
        if (held >= 0 && shown < 0 && Count(view->log, line) > 0)
            shown = elapsed;
    };
    if (c.userSitsOut)
    {
        serverTimeouts = true;
        const long long game = GameId();
        ASSERT_TRUE(Emulator().BotsBet(tableId));
        ASSERT_TRUE(RunUntil([&] { return Emulator().GetStage(tableId) == 3; }, 60)) << Join(view->log);
        Emulator().HoldNextGameTxnPastTwoFrames();
        ASSERT_TRUE(RunUntil([&] { return Emulator().GetGameId(tableId) != game; }, 60));
        held = elapsed;
        ASSERT_TRUE(RunUntil([&] { return shown >= 0; }, 60)) << Join(view->log);
    }
    else
    {
        beforeMove = [&](int) {
            Emulator().HoldNextGameTxnPastTwoFrames();
            held = elapsed;
        };
        ASSERT_TRUE(PlayHand({"stand"})) << Join(view->log) << Join(TraceSince(Emulator(), mark));
    }
    const std::vector<std::string> trace = TraceSince(Emulator(), mark);
    ASSERT_TRUE(HasLine(trace, "hold past two frames")) << Join(trace);
    EXPECT_TRUE(HasLine(trace, "(list)")) << "asked for" << Join(trace);
    EXPECT_LT(shown - held, 15.0) << "shown only after the stream's silence";
    EXPECT_EQ(1, Count(view->log, line));
    EXPECT_FALSE(HasLine(view->log, "ConnectionProblem"));
}

INSTANTIATE_TEST_SUITE_P(Owed, OwedTransactionTest,
                         ::testing::Values(OwedCase{"the_users_stand", false}, OwedCase{"the_end_of_a_hand_sat_out", true}),
                         [](const ::testing::TestParamInfo<OwedCase>& info) { return std::string(info.param.name); });

// Alice, after the user, stands, and the frame of her stand is lost; nothing else comes while the
// server waits for the dealer's turn to be asked for. The app's count-down for her runs out and its
// idle notice is refused as her turn is over: the stream is owed the move that ended it and asks
// for it after its missing wait, so the hand goes on before the stream's 30 s of silence are up.
TEST_F(TableControllerTest, AnIdleNoticeRefusedForATurnTheServerHasEndedAsksForTheMove)
{
    const size_t mark = Emulator().Trace().size();
    // The user first (his notice goes out 3 s after the count-down), Alice after him.
    OpenTable({});
    Emulator().ScriptDeck(tableId, {Code(10), Code(5), Code(10, 2), Code(7), Code(6), Code(8), Code(4), Code(2),
                                    Code(3)});
    MakeController();
    ASSERT_TRUE(EnterAndJoin(0)) << Join(view->log);
    const std::string other = "other-player-" + std::to_string(tableId);
    const long long alice = Emulator().AddUser(other, "Alice", 5000);
    view->names[alice] = "A";
    auto act = [&](const std::string& action, testserver::TableFields fields) {
        fields["gamble_id"] = "2";
        fields["room_id"] = std::to_string(room);
        fields["table_id"] = std::to_string(tableId);
        return Emulator().Handle("game", action, other, fields).suc;
    };
    ASSERT_TRUE(act("join_game", {}));
    ASSERT_TRUE(act("perform_act", {{"game_id", std::to_string(GameId())}, {"pid", std::to_string(alice)},
                                    {"action_type", "bj_set_bet"}, {"bet_amount", "100"}}));
    double dropped = -1; // when her stand was made and lost
    double shown = -1;   // when the view showed it
    eachTick = [&] {
        if (dropped < 0 && Count(view->log, "Next A") > 0)
        {
            Pump();
            Emulator().DropGameTxns(1);
            ASSERT_TRUE(act("perform_act", {{"game_id", std::to_string(GameId())}, {"pid", std::to_string(alice)},
                                            {"action_type", "bj_stand"}, {"hand", "0"}}));
            dropped = elapsed;
            // The view's count-down for her ran out.
            controller->PlayerActionTimeout(controller->GetGameInfo()->GetPlayer(alice));
        }
        if (dropped >= 0 && shown < 0 && Count(view->log, "Stand A 0") > 0)
            shown = elapsed;
    };
    ASSERT_TRUE(PlayHand({"stand"})) << Join(view->log) << Join(TraceSince(Emulator(), mark));
    const std::vector<std::string> trace = TraceSince(Emulator(), mark);
    ASSERT_GE(dropped, 0) << Join(view->log);
    ASSERT_TRUE(HasLine(trace, "drop gtid")) << Join(trace);
    EXPECT_TRUE(HasLine(trace, "refuse perform_act/bj_player_idle code=10002")) << Join(trace);
    ASSERT_GE(shown, 0) << Join(view->log);
    EXPECT_LT(shown - dropped, 20.0) << "shown only after the stream's silence";
    EXPECT_FALSE(HasLine(view->log, "ConnectionProblem"));
}

} // namespace
} // namespace tabletest
