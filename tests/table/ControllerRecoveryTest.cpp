// Refused table requests: what is ignored, repaired, sent again or given up, against the table
// emulator refusing the user's stand on command.
#include "TableFixture.h"

namespace tabletest {
namespace {

// Refusals of `what` in the emulator's trace from line `from` on.
int Refusals(const std::vector<std::string>& trace, size_t from, const std::string& what)
{
    const std::string prefix = "refuse " + what;
    int n = 0;
    for (size_t i = from; i < trace.size(); ++i)
        if (trace[i].compare(0, prefix.size(), prefix) == 0)
            ++n;
    return n;
}

enum Ending
{
    kHandEnds,      // the stand got through in the end
    kRejoinOffered, // the table was given up
    kNoEnding       // nothing more is sent; the hand waits for the server
};

struct ErrorCase
{
    const char* name;
    int errCode;
    int refusals;    // how many stands the emulator refuses in a row
    double retrySec; // the refusal's "retry_sec"
    int sent;        // stands refused, as the emulator counts them
    std::vector<long> waits;
    Ending ending;
};

class RefusedStandTest : public TableControllerTest, public ::testing::WithParamInterface<ErrorCase>
{
};

TEST_P(RefusedStandTest, EndsAsItsErrorCodeSays)
{
    const ErrorCase& c = GetParam();
    ASSERT_TRUE(SitDownToAPlainHand()) << Join(view->log);
    const long long game = GameId();
    const size_t traceFrom = Emulator().Trace().size();
    Emulator().RefuseNext("bj_stand", c.errCode, c.refusals, c.retrySec);
    controller->SetBet(500, false);
    ASSERT_TRUE(RunUntil([&] { return !view->panels.empty(); }, 30)) << Join(view->log);
    controller->Stand(view->panels.front().hand, false);
    const bool ended =
        RunUntil([&] { return !view->endGames.empty() && GameId() != game; }, c.ending == kHandEnds ? 60 : 20);
    const std::vector<std::string> trace = Emulator().Trace();
    EXPECT_EQ(c.sent, Refusals(trace, traceFrom, "perform_act/bj_stand")) << Join(trace);
    EXPECT_EQ(c.waits, RetryWaits());
    EXPECT_EQ(c.ending == kHandEnds, ended) << Join(view->log) << Join(trace);
    // Given up, it is a lost connection, not an idle user.
    EXPECT_EQ(c.ending == kRejoinOffered ? 1 : 0, Count(view->log, "ConnectionProblem")) << Join(view->log);
    EXPECT_EQ(0, Count(view->log, "RejoinOffer")) << Join(view->log);
    if (c.ending == kRejoinOffered)
    {
        EXPECT_EQ(0, GameId()) << "the table was cleared";
    }
}

const int kOther = 10005; // a code without a meaning of its own

INSTANTIATE_TEST_SUITE_P(
    Errors, RefusedStandTest,
    ::testing::Values(
        ErrorCase{"other_code_retried", kOther, 2, 0, 2, {}, kHandEnds},
        // The envelope allows five retries; the sixth refusal gives the table up.
        ErrorCase{"other_code_exhausted", kOther, 100, 0, 6, {}, kRejoinOffered},
        // A retry time from the server does not keep an exhausted request alive.
        ErrorCase{"exhausted_with_retry_time", kOther, 100, 2, 6, {2000, 2000, 2000, 2000, 2000},
                  kRejoinOffered},
        ErrorCase{"not_idle_yet_twice", testserver::TableEmulator::kErrNotDue, 2, 0, 2, {3000, 3000}, kHandEnds},
        // Asked again every 3 s, ten times at most.
        ErrorCase{"not_idle_yet_forever", testserver::TableEmulator::kErrNotDue, 100, 0, 11,
                  std::vector<long>(10, 3000), kNoEnding},
        ErrorCase{"ignorable_10002", testserver::TableEmulator::kErrDuplicate, 1, 0, 1, {}, kNoEnding},
        ErrorCase{"ignorable_20001", 20001, 1, 0, 1, {}, kNoEnding},
        ErrorCase{"game_logic_10003", testserver::TableEmulator::kErrRefused, 1, 0, 1, {}, kNoEnding},
        // Repaired only from the player's own transactions in between; there are none, so it is not
        // sent again, and not retried or given up either.
        ErrorCase{"out_of_sync_20000", testserver::TableEmulator::kErrOutOfSync, 1, 0, 1, {}, kNoEnding},
        ErrorCase{"game_mismatch_10001", testserver::TableEmulator::kErrGameMismatch, 1, 0, 1, {}, kNoEnding}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace tabletest
