// The virtual player at the emulator's table: seated when the user would play alone, played from
// this client, paid like anyone else, and sent away when the table fills up.
#include "TableFixture.h"

#include "blackjack/controller/CBJVirtualPlayerActionController.h"
#include "blackjack/virtualPlayer/CBJVirtualPlayerDecision.h"

namespace tabletest {
namespace {

long long VirtualPid(const Poco::AutoPtr<CBJBlackJackController>& controller)
{
    auto seated = controller->GetGameInfo()->GetVirtualPlayer();
    return seated.isNull() || seated->GetIsLeft() ? 0 : seated->GetPlayerId();
}

TEST_F(TableControllerTest, AVirtualPlayerJoinsTheLoneUserPlaysAndLeavesWhenAThirdPlayerSitsDown)
{
    OpenTable({});
    MakeController();
    ASSERT_TRUE(EnterAndJoin(0)) << Join(view->log);
    long long virtualPid = 0;
    for (int hand = 0; hand < 10; ++hand)
    {
        SCOPED_TRACE("hand " + std::to_string(hand + 1));
        const long long game = GameId();
        ASSERT_TRUE(PlayHand({"stand", "stand", "stand", "stand"}, 0)) << Join(view->log) << Join(Emulator().Trace());
        if (hand == 0)
        {
            virtualPid = VirtualPid(controller);
            ASSERT_NE(0, virtualPid) << "seated beside the lone user" << Join(view->log);
            view->names[virtualPid] = "V";
        }
        EXPECT_EQ(Emulator().GetChips(user), controller->GetGameInfo()->GetCurrentPlayer()->GetChipStock());
        auto seated = controller->GetGameInfo()->GetVirtualPlayer();
        ASSERT_FALSE(seated.isNull());
        EXPECT_EQ(Emulator().GetChips(virtualPid), seated->GetChipStock()) << "the virtual player's chips";
        // Every claim of the hand matched the emulator's own settlement.
        for (const std::string& line : Emulator().Trace())
            EXPECT_NE(0u, line.rfind("refuse claim_reward", 0)) << line;
        (void)game;
    }
    // Named only once it had sat down.
    const std::vector<std::string> joins = view->Only({"Join V", "Join " + std::to_string(virtualPid)});
    EXPECT_EQ(1u, joins.size()) << "one virtual player for the whole stay" << Join(view->log);

    // A third player sits down: the virtual player goes at the end of that hand.
    bots.push_back(Emulator().AddBot(tableId, "Bot 1", 5000, {"stand"}));
    view->names[bots.back()] = "B1";
    ASSERT_TRUE(PlayHand({"stand", "stand", "stand", "stand"}, 0)) << Join(view->log);
    EXPECT_TRUE(RunUntil([&] { return VirtualPid(controller) == 0; }, 30)) << Join(view->log);
    EXPECT_EQ(1, Count(view->log, "Leave V")) << Join(view->log);
    ASSERT_TRUE(PlayHand({"stand", "stand", "stand", "stand"}, 0)) << Join(view->log);
    EXPECT_EQ(0, VirtualPid(controller)) << "no new virtual player with two people at the table";
}

struct LeaveWithCase
{
    const char* what;
    bool immediately;
    const char* command;
};

TEST_F(TableControllerTest, TheUserLeavesWithHisVirtualPlayerTheSameWay)
{
    const std::vector<LeaveWithCase> cases = {{"now", true, "game/leave_game"},
                                              {"after the hand", false, "game/leave_after_game"}};
    for (const LeaveWithCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        OpenTable({});
        MakeController();
        ASSERT_TRUE(EnterAndJoin(0)) << Join(view->log);
        ASSERT_TRUE(PlayHand({"stand", "stand", "stand", "stand"}, 0)) << Join(view->log);
        const long long virtualPid = VirtualPid(controller);
        ASSERT_NE(0, virtualPid) << Join(view->log);
        s_api->clearSeen();
        controller->LeaveGame(c.immediately, false);
        Pump();
        std::vector<std::string> leaves;
        for (const testserver::GameApi::Seen& seen : s_api->seen())
            if (seen.command.rfind("game/leave", 0) == 0)
                leaves.push_back(seen.command + " " + (seen.fields.count("pid") ? seen.fields.at("pid") : "?"));
        // The two requests go out on two workers at once: the server may see either first.
        std::sort(leaves.begin(), leaves.end());
        std::vector<std::string> expected = {std::string(c.command) + " " + std::to_string(user),
                                             std::string(c.command) + " " + std::to_string(virtualPid)};
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(expected, leaves);
        controller->StopTransactionManager();
        Pump();
        controller = nullptr;
    }
}

struct ModeCase
{
    const char* what;
    int mode;
    bool virtualPlayer;
};

TEST_F(TableControllerTest, OnlyALobbyTableGetsAVirtualPlayer)
{
    const std::vector<ModeCase> cases = {{"lobby", 0, true}, {"friends only", 1, false}, {"invitation", 2, false}};
    for (const ModeCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        OpenTable({});
        MakeController();
        ASSERT_TRUE(EnterAndJoin(c.mode)) << Join(view->log);
        controller->SetBet(500, false);
        RunFor(4);
        int joins = 0;
        for (const testserver::GameApi::Seen& seen : s_api->seen())
            joins += seen.command == "game/join_game" && seen.fields.count("ja") && seen.fields.at("ja") == "1" ? 1 : 0;
        EXPECT_EQ(c.virtualPlayer ? 1 : 0, joins);
        s_api->clearSeen();
        Poco::AutoPtr<blackjack::transaction::CBJTransactionManager> manager = controller->GetTranMgr();
        controller->StopTransactionManager();
        Pump();
        controller = nullptr;
    }
}

struct FirstDecisionCase
{
    const char* name;
    std::vector<int> cards; // the virtual player's hand 0
    long long playerBet;
    long long handBet;
    long long chips;
    int nextCalls;     // "Next V" lines on the view
    bool split;        // the decision splits the pair
};

class FirstDecisionTest : public TableControllerTest, public ::testing::WithParamInterface<FirstDecisionCase>
{
};

// Another player stands and the virtual player's turn comes: it is shown the turn on its first
// decision, and its means are weighed against its own bet.
TEST_P(FirstDecisionTest, TheVirtualPlayersTurnIsShownAndWeighedByItsBet)
{
    const FirstDecisionCase& c = GetParam();
    OpenTable({});
    MakeController();
    const long long bot = 90000000077LL, vp = 90000000078LL;
    view->names[bot] = "B";
    view->names[vp] = "V";
    auto state = controller->GetGameInfo();
    Poco::AutoPtr<blackjack::storage::CBJRoom> bjRoom(new blackjack::storage::CBJRoom());
    bjRoom->SetMinBet(100);
    state->SetRoom(bjRoom);
    for (long long id : {bot, vp})
    {
        Poco::SharedPtr<blackjack::storage::CBJPlayer> p(new blackjack::storage::CBJPlayer());
        p->SetPlayerId(id);
        p->SetPosition(id == bot ? 1 : 2);
        state->AddPlayer(p);
    }
    state->SetSeatOrderList({0, bot, vp});
    state->SetVirtualPlayerId(vp);
    auto seated = state->GetPlayer(vp);
    for (int code : c.cards)
        seated->AddCard(blackjack::storage::CBJCard::MakeCard(code), 0);
    seated->GetCards(0)->SetBet(c.handBet);
    seated->SetBet(c.playerBet);
    seated->SetChipStock(c.chips);
    state->UpdateActivePlayer(bot);

    controller->StandPlayer(5, bot, 0);
    EXPECT_EQ(c.nextCalls, Count(view->log, "Next V")) << Join(view->log);
    auto decision = controller->GetVirtualPlayerDecision();
    ASSERT_FALSE(decision.isNull());
    EXPECT_EQ(c.split, decision->GetDecision() == blackjack::storage::EBJDecisionType_Split);
    controller->GetVirtualPlayerActionController()->StopTakingAction();
}

INSTANTIATE_TEST_SUITE_P(
    Turns, FirstDecisionTest,
    ::testing::Values(
        // Two eights, enough chips for its bet again: it splits.
        FirstDecisionCase{"pair_and_chips_for_its_bet", {Code(8), Code(8, 2)}, 100, 100, 300, 2, true},
        // The hand's own bet would be covered, the player's is not: no split.
        FirstDecisionCase{"chips_short_of_its_bet", {Code(8), Code(8, 2)}, 500, 100, 300, 2, false},
        // Not its first decision (a third card): the turn is not shown again.
        FirstDecisionCase{"third_card", {Code(2), Code(3), Code(4)}, 100, 100, 300, 1, false}),
    [](const ::testing::TestParamInfo<FirstDecisionCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace tabletest
