// Another player at the table stakes more than half of what a balance holds: what his hand returns
// cannot be held, so both sides settle it as the most a balance holds instead of wrapping around.
#include "TableFixture.h"

#include <limits>

namespace tabletest {
namespace {

struct StakeCase
{
    const char* name;
    std::vector<int> deck; // B1 first, hole, B1 second, up
};

void PrintTo(const StakeCase& c, std::ostream* os) { *os << c.name; }

class HugeStakeTest : public TableControllerTest, public ::testing::WithParamInterface<StakeCase>
{
};

TEST_P(HugeStakeTest, AReturnBeyondTheMostChipsIsTheMostChips)
{
    const long long stake = 1LL << 62;
    const std::string most = std::to_string(std::numeric_limits<long long>::max());
    // A room of huge stakes; its bot bets the minimum and the user watches.
    room = s_nextRoom++;
    Emulator().AddRoom(room, stake, 10);
    tableId = Emulator().OpenTable(room);
    bots = {Emulator().AddBot(tableId, "Bot 1", stake + 1000, {"stand"})};
    Emulator().ScriptDeck(tableId, GetParam().deck);
    serverTimeouts = true;
    MakeController();
    ASSERT_TRUE(EnterAndJoin(0)) << Join(view->log);
    const long long game = GameId();
    const size_t mark = Emulator().Trace().size();
    ASSERT_TRUE(Emulator().BotsBet(tableId));
    ASSERT_TRUE(RunUntil([&] { return Count(view->log, "EndGame") > 0; }, 90)) << Join(view->log);
    std::vector<std::string> trace = Emulator().Trace();
    trace.erase(trace.begin(), trace.begin() + static_cast<long>(mark));
    EXPECT_EQ(1, Count(trace, "result pid=" + std::to_string(bots[0]) + " game=" + std::to_string(game) + " chip=" +
                                  most + " exp=" + (GetParam().deck[0] == 1 ? "5" : "3") + " win=1"))
        << Join(trace);
    EXPECT_EQ(1, Count(view->log, "Result B1 0 " + most + " won")) << Join(view->log);
    auto bot = controller->GetGameInfo()->GetPlayer(bots[0]);
    ASSERT_FALSE(bot.isNull());
    EXPECT_EQ(std::numeric_limits<long long>::max(), bot->GetChipStock()) << "paid up to the most a balance holds";
}

INSTANTIATE_TEST_SUITE_P(Stakes, HugeStakeTest,
                         ::testing::Values(StakeCase{"a_win", {Code(10), Code(10, 2), Code(9), Code(8)}},
                                           StakeCase{"a_natural", {Code(1), Code(10, 2), Code(13), Code(8)}}),
                         [](const ::testing::TestParamInfo<StakeCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace tabletest
