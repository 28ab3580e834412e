// Coming back to the table just left: the user left after his hand, went to the lobby on his own
// claim, and enters the same room again while the table is still finishing that hand.
#include "TableFixture.h"

namespace tabletest {
namespace {

bool Traced(const std::vector<std::string>& trace, const std::string& start)
{
    for (const std::string& line : trace)
        if (line.rfind(start, 0) == 0)
            return true;
    return false;
}

struct ReenterCase
{
    const char* what;
    bool leaveBeforeTheClaim; // asked during the hand; otherwise once the reward is claimed
};

TEST_F(TableControllerTest, TheUserWhoLeftAfterHisHandIsSeatedAgainWhenHeComesBack)
{
    const std::vector<ReenterCase> cases = {{"asked during the hand", true}, {"asked after the claim", false}};
    for (const ReenterCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        OpenTable({{"stand"}});
        // A plain hand (no ace up, so no insurance question before the user's turn).
        Emulator().ScriptDeck(tableId, {Code(10), Code(5), Code(10, 2), Code(7), Code(6), Code(8), Code(4), Code(2),
                                        Code(3)});
        MakeController();
        ASSERT_TRUE(EnterAndJoin(0)) << Join(view->log);
        const long long played = GameId();
        controller->SetBet(500, false);
        ASSERT_TRUE(RunUntil([&] { return !view->panels.empty(); }, 30)) << Join(view->log);
        if (c.leaveBeforeTheClaim)
            controller->LeaveGame(false, false);
        controller->Stand(view->panels.front().hand, false);
        const std::string claim = "claim pid=" + std::to_string(user) + " game=" + std::to_string(played);
        ASSERT_TRUE(RunUntil([&] { return Traced(Emulator().Trace(), claim); }, 60)) << Join(view->log);
        if (!c.leaveBeforeTheClaim)
            controller->LeaveGame(false, false);
        ASSERT_TRUE(RunUntil([&] { return Count(view->log, "LeaveRoom") > 0; }, 60)) << Join(view->log);
        // The hand's end and the next game come right behind the claim; the table left shows neither.
        RunFor(2);
        EXPECT_EQ("LeaveRoom", view->log.back()) << Join(view->log);
        controller->StopTransactionManager();
        Pump();
        controller = nullptr;

        // Straight back into the same room: its one table.
        MakeController();
        ASSERT_TRUE(EnterAndJoin(0)) << "seated again" << Join(view->log) << Join(Emulator().Trace());
        EXPECT_EQ(1, Count(view->log, "Snapshot")) << Join(view->log);
        // The next hand is his: the seat is not taken away at the end of the one he left.
        ASSERT_TRUE(PlayHand({"stand", "stand"}, 0)) << Join(view->log) << Join(Emulator().Trace());
        EXPECT_FALSE(controller->GetGameInfo()->GetCurrentPlayer().isNull());
        EXPECT_EQ(0, Count(view->log, "LeaveRoom")) << Join(view->log);
        controller->StopTransactionManager();
        Pump();
        controller = nullptr;
    }
}

// The app went away between hands (killed) and comes back: the server still holds the user's
// seat, so his join is a repeat with no join on the stream. The table shows as it is: the
// players and the stage, and the next hand is his.
TEST_F(TableControllerTest, AJoinIntoASeatTheServerHeldShowsTheTableAsItIs)
{
    OpenTable({{"stand"}});
    const testserver::TableFields join = {
        {"gamble_id", "2"}, {"room_id", std::to_string(room)}, {"table_id", std::to_string(tableId)}};
    {
        std::lock_guard<std::recursive_mutex> lock(s_api->world().mutex());
        const testserver::GameApiPlayer* account = s_api->world().findByPid(user);
        ASSERT_NE(nullptr, account);
        Emulator().EnsureUser(token, user, account->name, account->chips, account->level);
    }
    ASSERT_TRUE(Emulator().Handle("game", "join_game", token, join).suc) << "seated by the app that went away";
    MakeController();
    ASSERT_TRUE(EnterAndJoin(0)) << Join(view->log) << Join(Emulator().Trace());
    ASSERT_TRUE(RunUntil([&] { return Count(view->log, "Snapshot") > 0; }, 5)) << Join(view->log);
    EXPECT_EQ(1, Count(view->log, "Snapshot")) << Join(view->log);
    blackjack::storage::CBJGameInfoPtr state = controller->GetGameInfo();
    EXPECT_FALSE(state->GetCurrentPlayer().isNull()) << "seated";
    EXPECT_FALSE(state->GetPlayer(bots.at(0)).isNull()) << "the bot is there too";
    ASSERT_TRUE(PlayHand({"stand", "stand"}, 0)) << Join(view->log) << Join(Emulator().Trace());
    controller->StopTransactionManager();
    Pump();
    controller = nullptr;
}

// The user goes from a table whose hand goes on without him (another player keeps it from ending),
// plays a hand at another table and leaves that one during its hand, then comes back to the first
// while its hand is still on. What he holds there is what he left there: nothing, as the hand he
// has just played was the other table's; and the first table settles nothing for him from it.
TEST_F(TableControllerTest, BackAtATableAfterAHandElsewhereHisSeatHoldsNoneOfThatHand)
{
    struct Case
    {
        const char* what;
        bool playedThere; // his hand there claimed before he went; otherwise gone before its deal
        int resultsThere;
    };
    const std::vector<Case> cases = {{"gone before its deal", false, 0}, {"gone after his claim there", true, 1}};
    auto Seated = [&] {
        long long table = 0, inRoom = 0;
        int mode = 0;
        return Emulator().SeatedAt(user, table, inRoom, mode);
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        OpenTable({{"stand"}});
        // A plain hand (no ace up, so no insurance question before the user's turn).
        Emulator().ScriptDeck(tableId, {Code(10), Code(5), Code(10, 2), Code(7), Code(6), Code(8), Code(4), Code(2),
                                        Code(3)});
        const long long firstRoom = room, firstTable = tableId;
        const testserver::TableFields join = {
            {"gamble_id", "2"}, {"room_id", std::to_string(room)}, {"table_id", std::to_string(tableId)}};
        const std::string other = "other-player-" + std::to_string(tableId);
        Emulator().AddUser(other, "Alice", 5000);
        ASSERT_TRUE(Emulator().Handle("game", "join_game", other, join).suc);
        MakeController();
        ASSERT_TRUE(EnterAndJoin(0)) << Join(view->log);
        const long long firstGame = GameId();
        if (c.playedThere)
        {
            controller->SetBet(500, false);
            ASSERT_TRUE(RunUntil([&] { return !view->panels.empty(); }, 30)) << Join(view->log);
            controller->LeaveGame(false, false);
            controller->Stand(view->panels.front().hand, false);
        }
        else
        {
            controller->LeaveGame(true, false);
        }
        ASSERT_TRUE(RunUntil([&] { return !Seated(); }, 60)) << Join(view->log);
        controller->StopTransactionManager();
        Pump();
        controller = nullptr;

        ASSERT_TRUE(SitDownToAPlainHand()) << Join(Emulator().Trace());
        controller->SetBet(500, false);
        ASSERT_TRUE(RunUntil([&] { return !view->panels.empty(); }, 30)) << Join(view->log);
        controller->LeaveGame(false, false);
        controller->Stand(view->panels.front().hand, false);
        ASSERT_TRUE(RunUntil([&] { return !Seated(); }, 60)) << Join(view->log);
        controller->StopTransactionManager();
        Pump();
        controller = nullptr;

        if (!c.playedThere)
        {
            // The first table's hand is dealt and played out only now, by its bot and the table's time-outs.
            ASSERT_TRUE(Emulator().BotsBet(firstTable));
            for (int second = 0; second < 60 && Emulator().GetStage(firstTable) != 3; ++second)
            {
                ++clockBase;
                s_clock->Set(s_clock->Now() + 1);
                Emulator().Expire();
            }
        }
        ASSERT_EQ(firstGame, Emulator().GetGameId(firstTable)) << "its hand is still on";
        ASSERT_EQ(3, Emulator().GetStage(firstTable));

        room = firstRoom;
        tableId = firstTable;
        listener = RecordingListener();
        MakeController();
        ASSERT_TRUE(EnterAndJoin(0)) << Join(view->log) << Join(Emulator().Trace());
        ASSERT_TRUE(RunUntil([&] { return Count(view->log, "Snapshot") > 0; }, 5)) << Join(view->log);
        EXPECT_EQ("", OwnHands()) << "the seat shows no cards of the other table";
        EXPECT_FALSE(controller->GetGameInfo()->GetCurrentPlayer()->IsPlaying());
        int results = 0;
        for (const std::string& line : Emulator().Trace())
            results += line.rfind("result pid=" + std::to_string(user) + " game=" + std::to_string(firstGame) + " ", 0) == 0;
        EXPECT_EQ(c.resultsThere, results) << Join(Emulator().Trace());
        controller->StopTransactionManager();
        Pump();
        controller = nullptr;
    }
}

} // namespace
} // namespace tabletest
