// A game request the server refused as out of sync: the transactions that explain it were lost or
// come late, or they hold the request itself, which the server took all the same.
#include "TableFixture.h"

#include "blackjack/controller/CBJIdlePlayerActionController.h"
#include "blackjack/manager/CBJBlackJackManager.h"
#include "blackjack/storage/CBJGameInfo.h"
#include "testserver/FaultPlan.h"

namespace tabletest {
namespace {

const long long kBet = 500;

// The server's lines that record a transaction of `pid` doing `action`.
int CountTxns(const std::vector<std::string>& trace, long long pid, const std::string& action)
{
    const std::string part = " pid=" + std::to_string(pid) + " action=" + action + " ";
    return static_cast<int>(std::count_if(trace.begin(), trace.end(), [&](const std::string& l) {
        return l.compare(0, 4, "txn ") == 0 && l.find(part) != std::string::npos;
    }));
}

// The emulator serves the whole suite: the lines it wrote since `mark`.
std::vector<std::string> TraceSince(const testserver::TableEmulator& emulator, size_t mark)
{
    std::vector<std::string> trace = emulator.Trace();
    trace.erase(trace.begin(), trace.begin() + static_cast<long>(std::min(mark, trace.size())));
    return trace;
}

struct GapCase
{
    const char* name;
    std::function<void(testserver::TableEmulator&)> fault;
    bool duringTurn; // the gap opens before the user's hit instead of before his bet
};

class RefusedForAGapTest : public TableControllerTest, public ::testing::WithParamInterface<GapCase>
{
};

// The user's own gift use moves his sequence number on the server; its frame does not reach the
// app, so his next request carries the old number and is refused.
TEST_P(RefusedForAGapTest, TheGapIsFetchedAtOnceAndTheRequestGoesOutAgain)
{
    const GapCase& c = GetParam();
    const size_t mark = Emulator().Trace().size();
    ASSERT_TRUE(SitDownToAPlainHand());
    streamtest::ScopedDebugLog debug;
    const long long before = Emulator().GetChips(user);
    auto openGap = [&] {
        c.fault(Emulator());
        ASSERT_NE(0, Emulator().UseGiftAtTable(user, 5, 60));
    };
    std::vector<double> moves; // when each own move was asked for
    beforeMove = [&](int index) {
        moves.push_back(elapsed);
        if (c.duringTurn && index == 0)
            openGap();
    };
    if (!c.duringTurn)
        openGap();
    const double start = elapsed;
    ASSERT_TRUE(PlayHand(c.duringTurn ? std::deque<std::string>{"hit", "stand"} : std::deque<std::string>{"stand"}))
        << Join(view->log) << Join(Emulator().Trace());
    const std::vector<std::string> trace = TraceSince(Emulator(), mark);
    EXPECT_TRUE(HasLine(trace, "code=20000")) << "the request was refused first" << Join(trace);
    EXPECT_EQ(1, CountLog("CBJConflictResolver::ResendRequest")) << "and sent again once";
    EXPECT_EQ(0, CountLog("try wait failed")) << "the gap was not left to the stream's time-outs";
    // Refused at the bet, the user's first turn comes 5 s after it (the start delay); refused at
    // the hit, his next move is asked for as soon as the hit is answered.
    ASSERT_EQ(c.duringTurn ? 2u : 1u, moves.size());
    EXPECT_LT(c.duringTurn ? moves[1] - moves[0] : moves[0] - start, 30.0)
        << "the stream asks for a gap by itself only after 30 s";
    EXPECT_EQ(1, CountTxns(trace, user, "set_bet"));
    EXPECT_EQ(c.duringTurn ? 1 : 0, CountTxns(trace, user, "hit"));
    EXPECT_EQ(1, Count(view->log, "Stand U 0")) << Join(view->log);
    // U 5+6 (and a 4 when he hits) loses to the dealer's 10+8.
    EXPECT_EQ(before - kBet, Emulator().GetChips(user));
    EXPECT_EQ(Emulator().GetChips(user), controller->GetGameInfo()->GetCurrentPlayer()->GetChipStock());
    EXPECT_FALSE(HasLine(view->log, "ConnectionProblem"));
    EXPECT_FALSE(HasLine(view->log, "RejoinOffer"));
}

INSTANTIATE_TEST_SUITE_P(
    Gaps, RefusedForAGapTest,
    ::testing::Values(GapCase{"lost_before_the_bet", [](testserver::TableEmulator& e) { e.DropGameTxns(1); }, false},
                      GapCase{"late_before_the_bet",
                              [](testserver::TableEmulator& e) { e.HoldNextGameTxnPastTwoFrames(); }, false},
                      GapCase{"lost_during_the_turn", [](testserver::TableEmulator& e) { e.DropGameTxns(1); }, true},
                      GapCase{"late_during_the_turn",
                              [](testserver::TableEmulator& e) { e.HoldNextGameTxnPastTwoFrames(); }, true}),
    [](const ::testing::TestParamInfo<GapCase>& info) { return std::string(info.param.name); });

// The server program's switch that refuses with a real number: a gift the user sends at the table
// reaches the server just before his request and moves his number on. The refusal names that
// transaction; once the app holds it (its frame read, or asked for when it was lost) the request
// goes out again with the new number and is taken.
struct RealNumberCase
{
    const char* name;
    std::string request;
    std::deque<std::string> moves;
    std::string ownHands;
    bool frameLost; // the gift's frame does not reach the app
};

void PrintTo(const RealNumberCase& c, std::ostream* os) { *os << c.name; }

class RefusedOnARealNumberTest : public TableControllerTest, public ::testing::WithParamInterface<RealNumberCase>
{
};

TEST_P(RefusedOnARealNumberTest, TheRequestGoesOutAgainWithTheServersNumber)
{
    const RealNumberCase& c = GetParam();
    const size_t mark = Emulator().Trace().size();
    ASSERT_TRUE(SitDownToAPlainHand());
    streamtest::ScopedDebugLog debug;
    const long long before = Emulator().GetChips(user);
    testserver::FaultPlan plan;
    std::string error;
    ASSERT_TRUE(plan.Add("out-of-sync-real:" + c.request, error)) << error;
    auto arm = [&] {
        if (c.frameLost)
            Emulator().DropGameTxns(1);
        plan.Tick(Emulator(), s_clock->Now());
    };
    if (c.request == "bj_set_bet")
        arm();
    else
        beforeMove = [&](int index) {
            if (index == 0)
                arm();
        };
    std::string hands;
    view->onEndGame = [&] { hands = OwnHands(); };
    ASSERT_TRUE(PlayHand(c.moves)) << Join(view->log) << Join(TraceSince(Emulator(), mark));
    const std::vector<std::string> trace = TraceSince(Emulator(), mark);
    EXPECT_EQ(1, Count(trace, "sn moved before " + c.request + " pid=" + std::to_string(user))) << Join(trace);
    EXPECT_EQ(1, Count(trace, "refuse perform_act/" + c.request + " code=20000 (out of sync)")) << Join(trace);
    EXPECT_EQ(1, CountLog("CBJConflictResolver::ResendRequest"));
    EXPECT_EQ(0, CountLog("unable to resolve the conflict"));
    if (c.frameLost)
    {
        EXPECT_TRUE(HasLine(trace, "(list)")) << "the lost gift was asked for" << Join(trace);
    }
    EXPECT_EQ(1, CountTxns(trace, user, c.request.substr(3))) << "taken once";
    EXPECT_EQ(c.ownHands, hands);
    EXPECT_EQ(before - kBet, Emulator().GetChips(user));
    EXPECT_EQ(Emulator().GetChips(user), controller->GetGameInfo()->GetCurrentPlayer()->GetChipStock());
    EXPECT_FALSE(HasLine(view->log, "ConnectionProblem"));
}

INSTANTIATE_TEST_SUITE_P(
    RealNumber, RefusedOnARealNumberTest,
    ::testing::Values(RealNumberCase{"bet", "bj_set_bet", {"stand"}, "5,6", false},
                      RealNumberCase{"bet_its_gift_lost", "bj_set_bet", {"stand"}, "5,6", true},
                      RealNumberCase{"hit", "bj_hit", {"hit", "stand"}, "5,6,4", false},
                      RealNumberCase{"hit_its_gift_lost", "bj_hit", {"hit", "stand"}, "5,6,4", true},
                      RealNumberCase{"stand", "bj_stand", {"stand"}, "5,6", false}),
    [](const ::testing::TestParamInfo<RealNumberCase>& info) { return std::string(info.param.name); });

// The server refuses a request as out of sync with a number one past the player's (the server
// program's out-of-sync switch), whose transaction is not his. When that transaction exists the
// range is all held and nothing of his explains the refusal; when it does not (his own last move is
// the table's last transaction, or his bet is) the refusal is kept for a range that never comes, and
// waits the stream's missing wait. Either way it is left unresolved, nothing of it is sent again,
// and the hand goes on: the user is asked for his bet or his move again, and what he sends then is
// taken.
struct NeverCase
{
    const char* name;
    std::string request;            // the refused action type
    int refusedAt;                  // the index of the refused move (0 for a bet)
    int refusals;                   // one after the other
    std::deque<std::string> moves;  // the user's answers to his panels, the refused ones among them
    std::string ownHands;
    bool kept;                      // the refusal waits for a range that never comes
    bool reconnect;                 // the table socket drops and comes back while a refusal is kept
};

void PrintTo(const NeverCase& c, std::ostream* os) { *os << c.name; }

class RefusedOnANumberNotExplainedTest : public TableControllerTest, public ::testing::WithParamInterface<NeverCase>
{
};

TEST_P(RefusedOnANumberNotExplainedTest, TheRefusalIsLeftUnresolvedAndTheUserIsAskedAgain)
{
    const NeverCase& c = GetParam();
    const size_t mark = Emulator().Trace().size();
    ASSERT_TRUE(SitDownToAPlainHand());
    streamtest::ScopedDebugLog debug;
    const long long before = Emulator().GetChips(user);
    bool dropped = false;
    eachTick = [&] {
        if (c.reconnect && !dropped && CountLog("failed to get tran list") > 0)
        {
            dropped = true;
            Emulator().CloseSockets(tableId);
        }
    };
    std::vector<double> waits; // from each refused request to the question asked again
    std::vector<double> asked; // when each move was asked for
    if (c.request == "bj_set_bet")
    {
        RunFor(2); // the join's frames have been shown
        Emulator().RefuseNext(c.request, testserver::TableEmulator::kErrOutOfSync, c.refusals);
        for (int i = 0; i < c.refusals; ++i)
        {
            const double sent = elapsed;
            const int panels = Count(view->log, "SetBetPanel");
            controller->SetBet(kBet, false);
            ASSERT_TRUE(RunUntil([&] { return Count(view->log, "SetBetPanel") > panels; }, 30))
                << "refusal " << i << Join(view->log);
            waits.push_back(elapsed - sent);
            EXPECT_TRUE(controller->GetIdlePlayerActionController()->IsLeaveGameRunning())
                << "the idle minute without a bet counts again";
        }
    }
    else
    {
        beforeMove = [&](int index) {
            asked.push_back(elapsed);
            if (index == c.refusedAt)
                Emulator().RefuseNext(c.request, testserver::TableEmulator::kErrOutOfSync, c.refusals);
            if (index > c.refusedAt && index <= c.refusedAt + c.refusals)
                waits.push_back(elapsed - asked[static_cast<size_t>(index) - 1]);
        };
    }
    std::string hands;
    view->onEndGame = [&] { hands = OwnHands(); };
    ASSERT_TRUE(PlayHand(c.moves)) << Join(view->log) << Join(TraceSince(Emulator(), mark));
    const std::vector<std::string> trace = TraceSince(Emulator(), mark);
    EXPECT_EQ(c.refusals, Count(trace, "refuse perform_act/" + c.request + " code=20000 (refused on command)"))
        << Join(trace);
    EXPECT_EQ(c.kept ? c.refusals : 0, CountLog("unable to resolve the conflict"));
    EXPECT_EQ(0, CountLog("CBJConflictResolver::ResendRequest")) << "nothing of the refused request is sent again";
    ASSERT_EQ(static_cast<size_t>(c.refusals), waits.size());
    for (double wait : waits)
    {
        EXPECT_LT(wait, c.kept ? 12.0 : 2.0) << "asked again";
        EXPECT_GT(wait, c.kept ? 9.0 : 0.0) << "a kept refusal waits for its range first";
    }
    EXPECT_EQ(c.reconnect, dropped);
    EXPECT_EQ(c.ownHands, hands);
    EXPECT_EQ(1, CountTxns(trace, user, "set_bet"));
    // U 5+6 (and a 4 when he hits) loses to the dealer's 10+8.
    EXPECT_EQ(before - kBet, Emulator().GetChips(user));
    EXPECT_EQ(Emulator().GetChips(user), controller->GetGameInfo()->GetCurrentPlayer()->GetChipStock());
    EXPECT_FALSE(HasLine(view->log, "ConnectionProblem"));
    EXPECT_FALSE(HasLine(view->log, "RejoinOffer"));
}

INSTANTIATE_TEST_SUITE_P(
    Unexplained, RefusedOnANumberNotExplainedTest,
    ::testing::Values(NeverCase{"bet", "bj_set_bet", 0, 1, {"stand"}, "5,6", true, false},
                      NeverCase{"bet_twice", "bj_set_bet", 0, 2, {"stand"}, "5,6", true, false},
                      NeverCase{"bet_with_a_reconnect", "bj_set_bet", 0, 1, {"stand"}, "5,6", true, true},
                      NeverCase{"hit", "bj_hit", 0, 1, {"hit", "hit", "stand"}, "5,6,4", false, false},
                      NeverCase{"stand", "bj_stand", 0, 1, {"stand", "stand"}, "5,6", false, false},
                      NeverCase{"stand_after_a_hit", "bj_stand", 1, 1, {"hit", "stand", "stand"}, "5,6,4", true, false},
                      NeverCase{"stand_after_a_hit_twice", "bj_stand", 1, 2, {"hit", "stand", "stand", "stand"}, "5,6,4",
                                true, false},
                      NeverCase{"stand_after_a_hit_with_a_reconnect", "bj_stand", 1, 1, {"hit", "stand", "stand"},
                                "5,6,4", true, true}),
    [](const ::testing::TestParamInfo<NeverCase>& info) { return std::string(info.param.name); });

struct TakenCase
{
    const char* name;
    bool othersBetFirst; // then the user's bet goes out as a frame of its own, which is lost
};

class UnheardReplies : public QVTemplate::task::IServerHandler
{
public:
    void OnTaskCompleted(int, int, QVTemplate::task::CAbstractTaskPtr) override {}
    void OnServerCompleted(int, int, Poco::AutoPtr<QVTemplate::server::CQVServerCommunicator>,
                           Poco::AutoPtr<QVTemplate::server::CQVServerData>) override
    {
    }
};

class ReplayedBetTest : public TableControllerTest, public ::testing::WithParamInterface<TakenCase>
{
protected:
    static UnheardReplies s_unheard;
};

UnheardReplies ReplayedBetTest::s_unheard;

// The user's bet reaches the server twice (a replayed request): the first copy is taken, the
// copy whose answer the app reads is refused as out of sync, and the range holds the bet itself.
TEST_P(ReplayedBetTest, TheBetFoundInTheRangeCountsAsTakenAndTheHandStarts)
{
    const TakenCase& c = GetParam();
    const size_t mark = Emulator().Trace().size();
    ASSERT_TRUE(SitDownToAPlainHand());
    streamtest::ScopedDebugLog debug;
    if (c.othersBetFirst)
    {
        ASSERT_TRUE(Emulator().BotsBet(tableId));
        ASSERT_TRUE(RunUntil([&] { return controller->GetGameInfo()->GetPlayer(bots[0])->GetBet() > 0; }, 3));
        Emulator().DropGameTxns(1);
    }
    const long long before = Emulator().GetChips(user);
    // The first copy goes out as the app's own request would, and is answered to nobody.
    blackjack::manager::CBJBlackJackManager replay(s_core->GetCoreManagerGroup());
    replay.SetBet(QVTemplate::task::CAbstractTask::GenerateTaskId(), &s_unheard, controller->GetGameInfo(), kBet,
                  false);
    ASSERT_TRUE(RunUntil([&] { return CountTxns(TraceSince(Emulator(), mark), user, "set_bet") == 1; }, 3));
    ASSERT_TRUE(PlayHand({"stand"}, -1, kBet)) << Join(view->log) << Join(Emulator().Trace());
    const std::vector<std::string> trace = TraceSince(Emulator(), mark);
    EXPECT_EQ(1, Count(trace, "refuse perform_act/bj_set_bet code=20000 (out of sync)")) << Join(trace);
    EXPECT_FALSE(HasLine(trace, "already bet")) << "the bet was not sent a third time";
    EXPECT_EQ(1, CountLog("the request was taken"));
    EXPECT_EQ(0, CountLog("CBJConflictResolver::ResendRequest"));
    EXPECT_EQ(c.othersBetFirst ? 1 : 0, CountLog("failed to get tran list")) << "a lost frame is waited for";
    EXPECT_EQ(1, CountTxns(trace, user, "set_bet"));
    EXPECT_EQ(1, Count(view->log, "StartNewGame"));
    EXPECT_EQ(1, Count(view->log, "Stand U 0")) << "the user played the hand" << Join(view->log);
    EXPECT_EQ(before - kBet, Emulator().GetChips(user));
    EXPECT_EQ(Emulator().GetChips(user), controller->GetGameInfo()->GetCurrentPlayer()->GetChipStock());
    EXPECT_FALSE(HasLine(view->log, "RejoinOffer"));
}

INSTANTIATE_TEST_SUITE_P(Replays, ReplayedBetTest,
                         ::testing::Values(TakenCase{"its_frame_already_here", false},
                                           TakenCase{"its_frame_lost", true}),
                         [](const ::testing::TestParamInfo<TakenCase>& info) { return std::string(info.param.name); });

struct TakenMoveCase
{
    const char* name;
    std::vector<int> deck; // B1 first, U first, hole, B1 second, U second, up, then draws in play order
    std::deque<std::string> moves;
    int insurance;           // -1: no question; 1: the user buys, and that answer is the replayed one
    std::string request;     // the refused request's action type
    bool frameLost;          // the frame of the move the server took does not reach the app
    std::string shown;       // the view's line for the move
    std::string ownHands;    // the user's cards when the hand ends, hands apart by "|"
    long long net;           // the user's chips after the hand, against before it
    // A player sits down once the server has taken the move: his join brings a game status that
    // holds the move's card, applied before the refused copy is answered.
    bool statusAfter = false;
    // The app sends its copy twice (a second tap): both are refused, one transaction answers one.
    bool twice = false;
};

void PrintTo(const TakenMoveCase& c, std::ostream* os) { *os << c.name; }

class ReplayedMoveTest : public TableControllerTest, public ::testing::WithParamInterface<TakenMoveCase>
{
protected:
    static UnheardReplies s_unheard;

    // The server takes a first copy of the user's next move; the app's own copy then carries the
    // sequence number from before it.
    void ReplayFirstCopy(const TakenMoveCase& c)
    {
        if (c.frameLost)
            Emulator().DropGameTxns(1);
        const auto state = controller->GetGameInfo();
        const long long task = QVTemplate::task::CAbstractTask::GenerateTaskId();
        blackjack::manager::CBJBlackJackManager replay(s_core->GetCoreManagerGroup());
        if (c.request == "bj_stand")
            replay.Stand(task, &s_unheard, state, 0, false);
        else if (c.request == "bj_hit")
            replay.Hit(task, &s_unheard, state, 0, false);
        else if (c.request == "bj_double")
            replay.Double(task, &s_unheard, state, 0, false);
        else if (c.request == "bj_split")
            replay.Split(task, &s_unheard, state, 0, false);
        else
            replay.Insurance(task, &s_unheard, state, c.insurance == 1, false);
        // Taken before the app's own copy goes out, whose sequence number is still the old one:
        // the frame of the move has not been read yet.
        AwaitRequestsInFlight();
        replayed = true;
        if (c.statusAfter)
            Emulator().AddBot(tableId, "Bot 2", 5000);
        if (c.twice)
            controller->Hit(0, false);
    }
    bool replayed = false;
};

UnheardReplies ReplayedMoveTest::s_unheard;

// The user's move reaches the server twice: the first copy is taken, the app's copy is refused as
// out of sync, and the range holds the move itself. The app applies it as the reply it missed.
TEST_P(ReplayedMoveTest, TheMoveFoundInTheRangeCountsAsTakenAndTheHandPlaysOut)
{
    const TakenMoveCase& c = GetParam();
    const size_t mark = Emulator().Trace().size();
    OpenTable({{"stand"}});
    Emulator().ScriptDeck(tableId, c.deck);
    MakeController();
    ASSERT_TRUE(EnterAndJoin(0)) << Join(view->log);
    streamtest::ScopedDebugLog debug;
    const long long before = Emulator().GetChips(user);
    if (c.insurance == 1)
        beforeInsurance = [&] { ReplayFirstCopy(c); };
    else
        beforeMove = [&](int index) {
            if (index == 0)
                ReplayFirstCopy(c);
        };
    std::string hands;
    view->onEndGame = [&] { hands = OwnHands(); };
    ASSERT_TRUE(PlayHand(c.moves, c.insurance, kBet)) << Join(view->log) << Join(Emulator().Trace());
    ASSERT_TRUE(replayed);
    const std::vector<std::string> trace = TraceSince(Emulator(), mark);
    const std::string action = c.request.substr(3);
    EXPECT_EQ(c.twice ? 2 : 1, Count(trace, "refuse perform_act/" + c.request + " code=20000 (out of sync)"))
        << Join(trace);
    EXPECT_EQ(1, CountLog("the request was taken"));
    EXPECT_EQ(0, CountLog("CBJConflictResolver::ResendRequest"));
    EXPECT_EQ(c.twice ? 1 : 0, CountLog("unable to resolve the conflict")) << "the second copy found its move answered";
    EXPECT_EQ(0, CountLog("try wait failed")) << "a lost frame is asked for at once, not after the stream's wait";
    EXPECT_EQ(1, CountTxns(trace, user, action)) << "the server took the move once" << Join(trace);
    EXPECT_EQ(1, Count(view->log, c.shown)) << Join(view->log);
    EXPECT_EQ(c.ownHands, hands) << "the app's hands are the server's";
    EXPECT_EQ(1, Count(view->log, "Stand U 0")) << "the turn moved on" << Join(view->log);
    EXPECT_EQ(before + c.net, Emulator().GetChips(user)) << Join(trace);
    EXPECT_EQ(Emulator().GetChips(user), controller->GetGameInfo()->GetCurrentPlayer()->GetChipStock());
    EXPECT_FALSE(HasLine(view->log, "RejoinOffer"));
    EXPECT_FALSE(HasLine(view->log, "ConnectionProblem"));
}

// The plain hand: B1 10+7 stands; U holds 5+6 and draws a 4; the dealer holds 10+8.
const std::vector<int> kPlainDeck = {Code(10), Code(5), Code(10, 2), Code(7), Code(6), Code(8), Code(4), Code(2),
                                     Code(3)};

INSTANTIATE_TEST_SUITE_P(
    Replays, ReplayedMoveTest,
    ::testing::Values(
        TakenMoveCase{"stand", kPlainDeck, {"stand"}, -1, "bj_stand", false, "Stand U 0", "5,6", -kBet},
        TakenMoveCase{"hit", kPlainDeck, {"hit", "stand"}, -1, "bj_hit", false, "Hit U 4 0", "5,6,4", -kBet},
        TakenMoveCase{"hit_its_frame_lost", kPlainDeck, {"hit", "stand"}, -1, "bj_hit", true, "Hit U 4 0", "5,6,4",
                      -kBet},
        TakenMoveCase{"hit_its_frame_lost_a_status_after_it", kPlainDeck, {"hit", "stand"}, -1, "bj_hit", true,
                      "Hit U 4 0", "5,6,4", -kBet, true},
        TakenMoveCase{"hit_sent_twice", kPlainDeck, {"hit", "stand"}, -1, "bj_hit", false, "Hit U 4 0", "5,6,4",
                      -kBet, false, true},
        TakenMoveCase{"hit_sent_twice_its_frame_lost", kPlainDeck, {"hit", "stand"}, -1, "bj_hit", true, "Hit U 4 0",
                      "5,6,4", -kBet, false, true},
        TakenMoveCase{"double", kPlainDeck, {"double"}, -1, "bj_double", false, "Double U 4 0", "5,6,4", -2 * kBet},
        TakenMoveCase{"double_its_frame_lost_a_status_after_it", kPlainDeck, {"double"}, -1, "bj_double", true,
                      "Double U 4 0", "5,6,4", -2 * kBet, true},
        // U splits 8/8: the first hand draws a 3 (11, lost), the second a 10 (18, a push).
        TakenMoveCase{"split",
                      {Code(10), Code(8), Code(10, 2), Code(7), Code(8, 2), Code(8, 3), Code(3), Code(10, 3), Code(2)},
                      {"split", "stand", "stand"},
                      -1,
                      "bj_split",
                      false,
                      "Split U 3 36 1 0",
                      "8,3|21,36",
                      -kBet},
        TakenMoveCase{"split_its_frame_lost_a_status_after_it",
                      {Code(10), Code(8), Code(10, 2), Code(7), Code(8, 2), Code(8, 3), Code(3), Code(10, 3), Code(2)},
                      {"split", "stand", "stand"},
                      -1,
                      "bj_split",
                      true,
                      "Split U 3 36 1 0",
                      "8,3|21,36",
                      -kBet,
                      true},
        // An ace up: U buys insurance, which the dealer's 5 underneath loses; his 19 beats the dealer's 18.
        TakenMoveCase{"insurance",
                      {Code(10), Code(10, 4), Code(5, 2), Code(7), Code(9), Code(1), Code(2), Code(3), Code(4)},
                      {"stand"},
                      1,
                      "bj_insure",
                      false,
                      "Insure U 250",
                      "49,9",
                      kBet - kBet / 2}),
    [](const ::testing::TestParamInfo<TakenMoveCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace tabletest
