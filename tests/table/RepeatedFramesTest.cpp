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
        RateCase{"lost_every_4s", [](testserver::TableEmulator& e) { e.DropGameTxns(1); }, 4, "drop gtid"}),
    [](const ::testing::TestParamInfo<RateCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace tabletest
