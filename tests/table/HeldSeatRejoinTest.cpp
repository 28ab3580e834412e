// Back at the table into a seat the server held through a running hand: the table is shown from the
// game status asked over HTTP, and the stream has released nothing yet when the table socket drops.
#include "TableFixture.h"

namespace tabletest {
namespace {

TEST_F(TableControllerTest, ASocketDropBeforeAnyFrameReplaysNothingOfTheHandShownAlready)
{
    OpenTable({{"stand"}});
    // The bot stands on 10+7, the user holds 5+6, the dealer 10+8.
    Emulator().ScriptDeck(tableId, {Code(10), Code(5), Code(10, 2), Code(7), Code(6), Code(8), Code(4), Code(2),
                                    Code(3)});
    MakeController();
    ASSERT_TRUE(EnterAndJoin(0)) << Join(view->log);
    const long long before = Emulator().GetChips(user);
    controller->SetBet(500, false);
    ASSERT_TRUE(RunUntil([&] { return !view->panels.empty(); }, 30)) << Join(view->log);
    const long long game = GameId();
    // The app goes away on the user's turn; the server keeps his seat and his stake.
    controller->StopTransactionManager();
    Pump();
    controller = nullptr;
    view = nullptr;
    Pump();

    MakeController();
    ASSERT_TRUE(EnterAndJoin(0)) << Join(view->log) << Join(Emulator().Trace());
    ASSERT_EQ(game, GameId()) << "back in the hand";
    ASSERT_TRUE(RunUntil([&] { return Count(view->log, "Snapshot") > 0; }, 5)) << Join(view->log);
    const size_t shown = view->log.size();
    const size_t mark = Emulator().Trace().size();
    Emulator().CloseSockets(tableId);
    ASSERT_TRUE(RunUntil(
        [&] {
            const std::vector<std::string> trace = Emulator().Trace();
            return std::any_of(trace.begin() + static_cast<long>(mark), trace.end(),
                               [](const std::string& l) { return l.find(" init_ws pid=") != std::string::npos; });
        },
        10))
        << Join(Emulator().Trace());
    RunFor(3);
    const std::vector<std::string> after(view->log.begin() + static_cast<long>(shown), view->log.end());
    EXPECT_EQ(0, Count(after, "StartNewGame")) << "the hand is not started again" << Join(after);
    EXPECT_EQ(0, Count(after, "Stand B1 0")) << "nor the bot's stand shown again" << Join(after);
    auto bot = controller->GetGameInfo()->GetPlayer(bots[0]);
    ASSERT_FALSE(bot.isNull());
    ASSERT_FALSE(bot->GetCards(0).isNull());
    EXPECT_EQ(2, bot->GetCards(0)->GetSizeOfDeck()) << "his cards once";
    auto own = controller->GetGameInfo()->GetCurrentPlayer();
    ASSERT_FALSE(own.isNull());
    EXPECT_EQ("5,6", OwnHands());

    // The hand goes on from where it stands: the user stands, it settles with the server's chips.
    controller->Stand(0, false);
    ASSERT_TRUE(RunUntil([&] { return GameId() != game; }, 60)) << Join(view->log) << Join(Emulator().Trace());
    EXPECT_EQ(before - 500, Emulator().GetChips(user));
    EXPECT_EQ(Emulator().GetChips(user), controller->GetGameInfo()->GetCurrentPlayer()->GetChipStock());
    EXPECT_FALSE(HasLine(view->log, "ConnectionProblem"));
}

} // namespace
} // namespace tabletest
