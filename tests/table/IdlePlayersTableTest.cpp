// Other players who hold the table up, moved on by this client through the emulator, which accepts
// a notice only from a seated player once the target's time is up; and the table server's own
// time-out when nobody is left to move a hand on.
#include "TableFixture.h"

namespace tabletest {
namespace {

// The player-idle notices the server received, as "further act/pid".
std::vector<std::string> IdleNotices(testserver::GameApi& api)
{
    std::vector<std::string> out;
    for (const auto& s : api.seen())
        if (s.command == "game/perform_act" && s.fields.count("action_type") &&
            s.fields.at("action_type") == "bj_player_idle")
            out.push_back((s.fields.count("further_act") ? s.fields.at("further_act") : std::string("?")) + "/" +
                          (s.fields.count("pid") ? s.fields.at("pid") : std::string("?")));
    return out;
}

bool InTrace(const testserver::TableEmulator& emulator, const std::string& part)
{
    return HasLine(emulator.Trace(), part);
}

TEST_F(TableControllerTest, InsuranceLeftUnansweredIsDeclinedForThePlayerAfter25Seconds)
{
    OpenTable({{"no-insurance", "stand"}});
    // The dealer shows an ace (no blackjack under it): the insurance question.
    Emulator().ScriptDeck(tableId, {Code(10), Code(10), Code(7, 2), Code(7), Code(9), Code(1)});
    MakeController();
    ASSERT_TRUE(EnterAndJoin(0)) << Join(view->log);
    const std::string bot = std::to_string(bots[0]);
    controller->SetBet(500, false);
    ASSERT_TRUE(RunUntil([&] { return view->insurancePrompts > 0; }, 30)) << Join(view->log);
    controller->Insurance(false, false);
    RunFor(24);
    EXPECT_TRUE(IdleNotices(*s_api).empty()) << Join(IdleNotices(*s_api));
    ASSERT_TRUE(RunUntil([&] { return !IdleNotices(*s_api).empty(); }, 2)) << Join(view->log);
    EXPECT_EQ(std::vector<std::string>{"bj_insure/" + bot}, IdleNotices(*s_api));
    EXPECT_TRUE(RunUntil([&] { return InTrace(Emulator(), "idle insurance declined pid=" + bot); }, 5))
        << Join(Emulator().Trace());
    EXPECT_TRUE(RunUntil([&] { return !view->panels.empty(); }, 10)) << "the hand goes on" << Join(view->log);
}

TEST_F(TableControllerTest, AViewerWhoSatTheHandOutIsReportedAsLeavingWithTheOwnClaim)
{
    // Too few chips for the table: the bot sits and watches.
    OpenTable({});
    bots.push_back(Emulator().AddBot(tableId, "Watcher", 50, {}));
    // The watcher gets no cards: the user 10 and 7, the dealer 10 and 8.
    Emulator().ScriptDeck(tableId, {Code(10), Code(10, 2), Code(7), Code(8)});
    MakeController();
    view->names[bots[0]] = "W";
    ASSERT_TRUE(EnterAndJoin(0)) << Join(view->log);
    const std::string watcher = std::to_string(bots[0]);
    // The user thinks for a while: the watcher's mark is over 10 s old by his claim.
    beforeMove = [&](int) { RunFor(12); };
    ASSERT_TRUE(PlayHand({"stand"}, 0)) << Join(view->log);
    EXPECT_EQ(1, Count(IdleNotices(*s_api), "bj_leave/" + watcher)) << Join(IdleNotices(*s_api));
    EXPECT_TRUE(InTrace(Emulator(), "idle leave pid=" + watcher)) << Join(Emulator().Trace());
}

TEST_F(TableControllerTest, AStandTheServerNeverTookDoesNotHangTheHand)
{
    ASSERT_TRUE(SitDownToAPlainHand()) << Join(view->log);
    serverTimeouts = true;
    // Refused with a code the table only logs: the client waits for the server.
    Emulator().RefuseNext("bj_stand", testserver::TableEmulator::kErrRefused);
    ASSERT_TRUE(PlayHand({"stand"}, 0)) << Join(view->log) << Join(Emulator().Trace());
    EXPECT_TRUE(InTrace(Emulator(), "time-out stand pid=" + std::to_string(user))) << Join(Emulator().Trace());
    EXPECT_EQ(1, Count(view->log, "Stand U 0")) << Join(view->log);
}

int StandRefusals(const std::vector<std::string>& trace, size_t from, size_t to)
{
    int n = 0;
    for (size_t i = from; i < to && i < trace.size(); ++i)
        n += trace[i].rfind("refuse perform_act/bj_stand", 0) == 0 ? 1 : 0;
    return n;
}

TEST_F(TableControllerTest, ResendingAStandTheServerSaysIsNotDueStopsWhenTheStandArrives)
{
    ASSERT_TRUE(SitDownToAPlainHand()) << Join(view->log);
    // Refused as not due yet, again and again.
    Emulator().RefuseNext("bj_stand", testserver::TableEmulator::kErrNotDue, 100);
    const size_t from = Emulator().Trace().size();
    controller->SetBet(500, false);
    ASSERT_TRUE(RunUntil([&] { return !view->panels.empty(); }, 30)) << Join(view->log);
    controller->Stand(view->panels.front().hand, false);
    ASSERT_TRUE(RunUntil([&] { return StandRefusals(Emulator().Trace(), from, ~size_t(0)) >= 3; }, 30));
    // Meanwhile the user's time runs out at the table, which stands for him.
    clockBase += 20;
    s_clock->Set(s_clock->Now() + 20);
    Emulator().Expire();
    const size_t stood = Emulator().Trace().size();
    ASSERT_TRUE(HasLine(Emulator().Trace(), "time-out stand pid=" + std::to_string(user)));
    RunFor(20);
    // The resends already under way when the stand reaches the table still go; then none.
    EXPECT_LE(StandRefusals(Emulator().Trace(), stood, ~size_t(0)), 2) << Join(Emulator().Trace());
    EXPECT_LT(StandRefusals(Emulator().Trace(), from, ~size_t(0)), 11);
}

} // namespace
} // namespace tabletest
