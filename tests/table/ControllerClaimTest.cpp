// Claims of whole hands at the emulator's table, which recomputes every claim and refuses a wrong one.
#include "TableFixture.h"

namespace tabletest {
namespace {

struct ClaimHand
{
    const char* what;
    std::vector<int> deck; // B1 first, U first, hole, B1 second, U second, up; nobody draws
    long long chipsBack;   // what the claim returns for the user's bet of 500
};

TEST_F(TableControllerTest, EveryClaimIsAcceptedAndTheChipsShownAreTheChipsPaid)
{
    const int A = 1, K = 13;
    const std::vector<ClaimHand> hands = {
        {"win", {Code(10), Code(10), Code(10, 2), Code(7), Code(9), Code(8)}, 1000},
        {"loss", {Code(10), Code(10), Code(10, 2), Code(7), Code(7), Code(8)}, 0},
        {"push", {Code(10), Code(10), Code(10, 2), Code(7), Code(8), Code(8)}, 500},
        {"natural", {Code(10), Code(A), Code(10, 2), Code(7), Code(K), Code(8)}, 1250},
    };
    OpenTable({{"stand", "stand", "stand", "stand"}});
    MakeController();
    ASSERT_TRUE(EnterAndJoin(0)) << Join(view->log);
    const size_t traceFrom = Emulator().Trace().size();
    for (const ClaimHand& h : hands)
    {
        SCOPED_TRACE(h.what);
        Emulator().ScriptDeck(tableId, h.deck);
        const long long before = Emulator().GetChips(user);
        const long long game = GameId();
        ASSERT_TRUE(PlayHand({"stand"})) << Join(view->log) << Join(Emulator().Trace());
        EXPECT_EQ(before - 500 + h.chipsBack, Emulator().GetChips(user)) << "the emulator paid the hand";
        EXPECT_EQ(Emulator().GetChips(user), controller->GetGameInfo()->GetCurrentPlayer()->GetChipStock())
            << "the client shows what was paid";
        EXPECT_EQ(1, Count(view->log, "ClaimRecordRemoved " + std::to_string(game))) << Join(view->log);
    }
    const std::vector<std::string> trace = Emulator().Trace();
    for (size_t i = traceFrom; i < trace.size(); ++i)
        EXPECT_NE(0u, trace[i].rfind("refuse claim_reward", 0)) << trace[i];
}

} // namespace
} // namespace tabletest
