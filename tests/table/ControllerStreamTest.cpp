// The stream as it really arrives: dropped, doubled and reordered transactions, a gap that is never
// filled, payloads that lack a member, and a run of hands with the user's turn timer running out.
#include "TableFixture.h"

#include "android/ConsoleLog.h"
#include "blackjack/storage/CBJCards.h"
#include "QVTemplate/storage/action/game/CWSPlayerActionReceiveGift.h"
#include "blackjack/transaction/model/CBJGameAction.h"
#include "blackjack/transaction/model/CBJPlayerTransaction.h"

namespace tabletest {
namespace {

using blackjack::transaction::CBJGameAction;
using blackjack::transaction::EBJTransactionType;

// The play lines a hand is judged by. Joins are not in the list, so the fault test adds its own
// Join line, and other log lines stay out of the comparison.
const std::vector<std::string> kPlay = {"StartNewGame", "Hit", "Stand", "Bust", "Dealer", "EndGame", "Leave", "Next"};

struct FaultCase
{
    const char* name;
    std::function<void(testserver::TableEmulator&)> inject;
    // Null for the clean case, which has no fault to look for and so skips the trace check.
    const char* traced; // what the emulator did, as its trace says
};

class StreamFaultTest : public TableControllerTest, public ::testing::WithParamInterface<FaultCase>
{
};

// Each case plays the same scripted hand and must give the same view log, so the clean case is the
// baseline for the faulty ones.
TEST_P(StreamFaultTest, TheViewSeesOneOrderedCompleteHand)
{
    OpenTable({});
    MakeController();
    ASSERT_TRUE(EnterAndJoin(0));
    // The bot sits down after the user, so it plays after him: its moves follow the user's stand.
    bots.push_back(Emulator().AddBot(tableId, "Bot 1", 5000, {"hit"}));
    view->names[bots[0]] = "B1";
    // U 5+6 hits a 4; B1 10+6 hits a 10 and busts; the dealer holds 10+8.
    Emulator().ScriptDeck(tableId, {Code(5), Code(10), Code(10, 2), Code(6), Code(6), Code(8), Code(4),
                                    Code(10, 3), Code(2), Code(3)});
    // The hand must not start before the controller knows the bot, or the bot would be missing
    // from the deal the deck is scripted for.
    ASSERT_TRUE(RunUntil([&] { return !controller->GetGameInfo()->GetPlayer(bots[0]).isNull(); }, 10));
    // Index 0 is the user's hit, so the fault is set once, just before the first move, and falls
    // on the transactions that follow it.
    beforeMove = [&](int index) {
        if (index == 0)
            GetParam().inject(Emulator());
    };
    ASSERT_TRUE(PlayHand({"hit", "stand"}));
    // The bot gets up between hands.
    ASSERT_TRUE(Emulator().LeaveBot(bots[0]));
    // Gives the bot's leave time to reach the view, since it is the last line expected.
    RunFor(3);
    // Cards are logged as codes: Code(4) is 4, Code(10, 2) is 13 + 10 = 23 and Code(10, 3) is 26 +
    // 10 = 36. So the user's hit shows 4, the bot's hit shows 36 and takes it to 10 + 6 + 10 = 26,
    // a bust, and the dealer shows 23, his first card. The last number on the user's and the bot's
    // lines is the hand index.
    const std::vector<std::string> expected = {
        "Join B1",     "StartNewGame",  "Next U",       "Hit U 4 0",   "Stand U 0",
        "Next B1",     "Hit B1 36 0",   "Bust B1 0",    "Stand B1 0",  "Next nobody",
        "Next nobody", "DealerShows 23", "EndGameCardValue", "EndGame", "Leave B1"};
    std::vector<std::string> play = view->Only(kPlay);
    // The filter leaves joins out, so the line is put in front by hand to match the head of the
    // expected list. That the bot did join was settled by the wait before the hand.
    play.insert(play.begin(), "Join B1");
    // Starts one past the front so that the line just inserted survives.
    play.erase(std::remove(play.begin() + 1, play.end(), "Join B1"), play.end());
    EXPECT_EQ(expected, play) << ::testing::PrintToString(view->log);
    // A gap the stream could fill must not be reported to the user as a lost connection.
    EXPECT_FALSE(HasLine(view->log, "ConnectionProblem"));
    if (GetParam().traced)
    {
        // Without this check a case whose fault never took place would pass just like the clean
        // one.
        EXPECT_TRUE(HasLine(Emulator().Trace(), GetParam().traced)) << "the fault was made";
    }
}

// The last argument names each test after its case. The names must be unique and free of spaces,
// as gtest requires.
INSTANTIATE_TEST_SUITE_P(
    Faults, StreamFaultTest,
    ::testing::Values(FaultCase{"clean", [](testserver::TableEmulator&) {}, nullptr},
                      FaultCase{"one_dropped", [](testserver::TableEmulator& e) { e.DropGameTxns(1); }, "drop gtid"},
                      FaultCase{"two_dropped", [](testserver::TableEmulator& e) { e.DropGameTxns(2); }, "drop gtid"},
                      FaultCase{"duplicated", [](testserver::TableEmulator& e) { e.DuplicateGameTxns(3); },
                                "duplicate gtid"},
                      FaultCase{"reordered", [](testserver::TableEmulator& e) { e.ReorderNextGameTxns(); },
                                "hold gtid"}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

TEST_F(TableControllerTest, AGapNeverFilledClearsTheTableWithTheConnectionPopup)
{
    OpenTable({{}});
    MakeController();
    ASSERT_TRUE(EnterAndJoin(0));
    // Two rounds are dealt in the order bot, user, dealer: the bot gets 10+7, the user 5+6 and the
    // dealer 10+8. The bot comes first here because it was seated before the user.
    Emulator().ScriptDeck(tableId, {Code(10), Code(5), Code(10, 2), Code(7), Code(6), Code(8), Code(4), Code(2)});
    beforeMove = [&](int index) {
        if (index == 0)
        {
            // With list answers withheld, the dropped transaction cannot be fetched again, so the
            // gap stays open. The one_dropped case drops one as well but leaves the answers on,
            // and recovers.
            Emulator().WithholdListAnswers(true);
            Emulator().DropGameTxns(1);
        }
    };
    // The hand cannot finish, because the controller gives up on the stream and clears the table
    // midway.
    EXPECT_FALSE(PlayHand({"hit", "stand"}));
    EXPECT_EQ(1, Count(view->log, "ConnectionProblem"));
    EXPECT_EQ(0, Count(view->log, "RejoinOffer")) << "a lost stream offers no rejoin";
    EXPECT_EQ(0, GameId()) << "the table state is cleared";
    EXPECT_FALSE(controller->GetTranMgr()->IsListeningGameTransaction());
    // Clears a table that is already cleared, with the flag set, to show that a second clear adds
    // no rejoin offer either.
    controller->ClearGameState(true);
    EXPECT_EQ(0, Count(view->log, "RejoinOffer")) << "the table is cleared once";
}

// A bot's transaction made by hand, numbered after everything the stream has applied.
Poco::AutoPtr<blackjack::transaction::CBJGameTransaction> BotTran(long long id, long long pid, EBJTransactionType type,
                                                                    long long game)
{
    Poco::AutoPtr<blackjack::transaction::CBJGameTransaction> t = streamtest::GameTran(id, pid, type, game);
    return t;
}

Poco::AutoPtr<CBJGameAction> ActionOf(const Poco::AutoPtr<blackjack::transaction::CBJGameTransaction>& t)
{
    // The cast gives a null pointer when the action is of another type, so use this for
    // transactions that carry a CBJGameAction. Callers fill in the action through the result.
    return t->GetAction().cast<CBJGameAction>();
}

Poco::SharedPtr<blackjack::storage::CBJCards> Cards(const std::vector<int>& codes)
{
    Poco::SharedPtr<blackjack::storage::CBJCards> cards(new blackjack::storage::CBJCards());
    for (int c : codes)
        cards->AddCard(c);
    return cards;
}

TEST_F(TableControllerTest, APayloadWithoutItsCardsSkipsOnlyItselfAndASplitShowsTheSecondCard)
{
    OpenTable({{}});
    MakeController();
    ASSERT_TRUE(EnterAndJoin(0));
    auto state = controller->GetGameInfo();
    auto bot = state->GetPlayer(bots[0]);
    ASSERT_FALSE(bot.isNull());
    bot->ClearCards();
    // A ten and a king count the same in blackjack but have different codes, 10 and 13, so the
    // checks after the split can tell which card went to which hand.
    bot->AddOneHandofCards(Cards({Code(10), Code(13)}));
    bot->GetCards(0)->SetBet(100);
    const long long game = GameId();
    const long long id = controller->GetCurrentGameTranId() + 100;

    // The hit is left without cards and the claim without a reward. Both come ahead of the valid
    // split and bet, so those two prove that the run continues.
    auto noCards = BotTran(id, bots[0], blackjack::transaction::EBJTransactionType_Hit, game);
    auto noReward = BotTran(id + 1, bots[0], blackjack::transaction::EBJTransactionType_ClaimReward, game);
    auto split = BotTran(id + 2, bots[0], blackjack::transaction::EBJTransactionType_Split, game);
    // Hand 0 keeps the ten and draws the 3, while the new hand 1 takes the king and draws the 4.
    // The view logs this as "Split B1 3 4 1 0": the two cards, then the new hand's index, then the
    // old one's.
    ActionOf(split)->SetCards(Cards({Code(3)}));
    ActionOf(split)->SetSplitCards(Cards({Code(4)}));
    ActionOf(split)->SetHandIndex(0);
    ActionOf(split)->SetSplitHandIndex(1);
    auto bet = BotTran(id + 3, bots[0], blackjack::transaction::EBJTransactionType_SetBet, game);
    ActionOf(bet)->SetBet(300);
    CBJBlackJackController::TransactionList run;
    for (auto* t : {noCards.get(), noReward.get(), split.get(), bet.get()})
        run.push_back(Poco::AutoPtr<blackjack::transaction::CBJTransactionBase>(t, true));
    controller->SetGameTransactions(run, false);

    EXPECT_EQ(1, CountLog("has no cards")) << "the bad hit is logged once";
    EXPECT_FALSE(HasLine(view->log, "Hit B1")) << "and shown nowhere";
    EXPECT_EQ(1, Count(view->log, "Split B1 3 4 1 0"));
    // An assert, because the checks below index the second hand.
    ASSERT_EQ(2, bot->GetNumOfHands());
    EXPECT_EQ(Code(10), bot->GetCards(0)->GetCard(0)->GetCardActualValue());
    EXPECT_EQ(Code(3), bot->GetCards(0)->GetCard(1)->GetCardActualValue());
    EXPECT_EQ(Code(13), bot->GetCards(1)->GetCard(0)->GetCardActualValue()) << "the king stays with the second hand";
    EXPECT_EQ(Code(4), bot->GetCards(1)->GetCard(1)->GetCardActualValue());
    EXPECT_EQ(300, bot->GetBet()) << "the run went on past the bad transaction";
    // The position moves to the last transaction of the run, so the skipped one does not hold the
    // stream back.
    EXPECT_EQ(id + 3, controller->GetCurrentGameTranId());
}

// The gifts the user's table asked the server to use, by the received gift's id.
std::vector<std::string> UsedGiftIds(const testserver::GameApi& api)
{
    // Collects in the order the requests were seen, so a caller can cut off earlier ones by count.
    std::vector<std::string> out;
    for (const testserver::GameApi::Seen& seen : api.seen())
        for (const auto& field : seen.fields)
            if (seen.command.find("gift") != std::string::npos && field.first == "pgid")
                out.push_back(field.second);
    return out;
}

TEST_F(TableControllerTest, AReceivedGiftListStopsAtATransactionWithoutItsAction)
{
    OpenTable({});
    MakeController();
    ASSERT_TRUE(EnterAndJoin(0));
    RunFor(2);
    // The record of requests keeps growing, so what was sent while joining is noted here and cut
    // from the front later.
    const std::vector<std::string> before = UsedGiftIds(*s_api);
    auto gift = [&](long long ptid, long long pgid) {
        Poco::AutoPtr<blackjack::transaction::CBJPlayerTransaction> t(new blackjack::transaction::CBJPlayerTransaction());
        t->SetTranId(ptid);
        t->SetPlayerId(user);
        // A pgid of 0 builds a transaction with no action attached, the broken entry of this test.
        if (pgid > 0)
        {
            Poco::AutoPtr<QVTemplate::storage::CWSPlayerActionReceiveGift> a(
                new QVTemplate::storage::CWSPlayerActionReceiveGift());
            a->SetPgId(pgid);
            a->SetToPid(user);
            a->SetItemId(3);
            a->SetDuration(30);
            t->SetPlayerAction(a);
        }
        return t;
    };
    // The broken entry sits between two good ones: 71 is used, entry 2 ends the list and 73 is
    // never asked for. The game stream differs, as there a bad transaction is skipped and the run
    // goes on.
    controller->OnPlayerActionMsgReceived(controller->GetTranMgr(), {gift(1, 71), gift(2, 0), gift(3, 73)}, false);
    RunFor(2);
    std::vector<std::string> used = UsedGiftIds(*s_api);
    used.erase(used.begin(), used.begin() + static_cast<long>(before.size()));
    EXPECT_EQ(std::vector<std::string>{"71"}, used) << "the gift before it is used, none after it";
}

// Another player's claim: the settlement of the hand on this client paid his chips already.
TEST_F(TableControllerTest, AnotherPlayersClaimAddsNoChipsTheSettlementPaidAlready)
{
    OpenTable({{"stand"}});
    // The bot holds 10+9 against the dealer's 10+8; the user 5+6 stands.
    Emulator().ScriptDeck(tableId, {Code(10), Code(5), Code(10, 2), Code(9), Code(6), Code(8), Code(4), Code(2),
                                    Code(3)});
    MakeController();
    ASSERT_TRUE(EnterAndJoin(0));
    auto state = controller->GetGameInfo();
    ASSERT_FALSE(state->GetPlayer(bots[0]).isNull());
    // Taken before the hand, so the stake of 100 has not left the stock yet.
    const long long before = state->GetPlayer(bots[0])->GetChipStock();
    const long long game = GameId();
    // The -1 in settled marks a hand not settled yet, and the callback uses it to act a single
    // time.
    long long settled = -1, afterClaim = -1;
    // The bot's claim arrives once this client has settled the hand, before the next status.
    view->onEndGame = [&] {
        auto bot = controller->GetGameInfo()->GetPlayer(bots[0]);
        if (bot.isNull() || settled >= 0)
            return;
        settled = bot->GetChipStock();
        auto claim = BotTran(controller->GetCurrentGameTranId() + 1, bots[0],
                             blackjack::transaction::EBJTransactionType_ClaimReward, game);
        Poco::SharedPtr<blackjack::transaction::CBJReward> reward(new blackjack::transaction::CBJReward());
        // The same amount the settlement pays. From a stock of 5000, settling gives 5000 - 100 +
        // 200 = 5100, and a claim paid again would show as 5300.
        reward->SetChip(200);
        reward->SetExp(20);
        ActionOf(claim)->SetReward(reward);
        CBJBlackJackController::TransactionList run;
        run.push_back(Poco::AutoPtr<blackjack::transaction::CBJTransactionBase>(claim.get(), true));
        controller->SetGameTransactions(run, false);
        afterClaim = bot->GetChipStock();
    };
    ASSERT_TRUE(PlayHand({"stand"})) << Join(view->log);
    EXPECT_EQ(1, Count(view->log, "Result B1 0 200 won")) << Join(view->log);
    // The bot's 19 beats the dealer's 18. This check also proves that the callback ran, since the
    // next one would hold with both values still at -1.
    EXPECT_EQ(before - 100 + 200, settled) << "the 100 staked came back doubled when the hand was settled";
    EXPECT_EQ(settled, afterClaim) << "not paid twice";
}

struct IdleCase
{
    const char* name;
    // One entry per hand, each holding the user's moves for that hand.
    std::vector<std::deque<std::string>> hands;
    bool resetBetween; // the user acted on the view in between (the view resets the count)
    // The expected outcome: whether the user is taken off the table and offered to rejoin.
    bool autoStand;
};

class IdleOwnTest : public TableControllerTest, public ::testing::WithParamInterface<IdleCase>
{
};

TEST_P(IdleOwnTest, ThreeTimeOutsInARowHandTheUserToTheAutomaticStand)
{
    const IdleCase& c = GetParam();
    OpenTable({{}});
    MakeController();
    ASSERT_TRUE(EnterAndJoin(0));
    for (size_t h = 0; h < c.hands.size(); ++h)
    {
        Emulator().ScriptDeck(tableId, {Code(10), Code(5), Code(10, 2), Code(7), Code(6), Code(8), Code(4), Code(2)});
        // The reset falls after the first timeout. The count goes 1, back to 0, then 1 and 2 over
        // the next hands, so three hands time out without reaching three in a row.
        if (c.resetBetween && h == 1)
            controller->ResetIdleStandCnt();
        // The claim of the hand that used up the last idle stand clears the table before its end.
        const bool clearedAtClaim = c.autoStand && h + 1 == c.hands.size();
        // In the last hand of the automatic stand case PlayHand may fail because the table is
        // already gone, so a game id of 0 is accepted there. In the other hands a failure is a
        // real one.
        ASSERT_TRUE(PlayHand(c.hands[h]) || (clearedAtClaim && GameId() == 0))
            << "hand " << h << ::testing::PrintToString(view->log);
    }
    const std::string leave = "leave after game pid=" + std::to_string(user);
    EXPECT_EQ(c.autoStand, HasLine(Emulator().Trace(), leave));
    EXPECT_EQ(c.autoStand ? 1 : 0, Count(view->log, "RejoinOffer")) << "the idle user is offered to rejoin";
    // A timeout still ends in a stand on the user's hand, so the count equals the number of hands,
    // whether or not he is then taken off.
    EXPECT_EQ(static_cast<int>(c.hands.size()), Count(view->log, "Stand U 0")) << "every hand was stood";
}

INSTANTIATE_TEST_SUITE_P(
    Idle, IdleOwnTest,
    ::testing::Values(IdleCase{"three_in_a_row", {{"timeout"}, {"timeout"}, {"timeout"}}, false, true},
                      IdleCase{"an_action_in_between", {{"timeout"}, {"timeout"}, {"timeout"}}, true, false},
                      IdleCase{"two_only", {{"timeout"}, {"timeout"}}, false, false}),
    [](const ::testing::TestParamInfo<IdleCase>& info) { return std::string(info.param.name); });

TEST_F(TableControllerTest, ARunHeldBackWhilePausedAnimatesOnlyItsLastTransaction)
{
    MakeController();
    streamtest::ScopedDebugLog debug;
    // The same three transactions go in both ways, so the flag is what makes the difference.
    for (bool queued : {true, false})
    {
        CBJBlackJackController::TransactionList run;
        // GameTran's result is a temporary, so the list takes its own reference before that
        // pointer goes away.
        for (long long id = 1; id <= 3; ++id)
            run.push_back(Poco::AutoPtr<blackjack::transaction::CBJTransactionBase>(
                streamtest::GameTran(id, 0, blackjack::transaction::EBJTransactionType_Null, 0).get(), true));
        // Drops the lines of the pass before, or the second pass would count them too.
        android::LogCapture::Clear();
        controller->OnGameTransactionReceived(controller->GetTranMgr().get(), run, queued);
        // Held back, transactions 1 and 2 are applied without animation and 3 with it. Arriving
        // live, all three are animated.
        EXPECT_EQ(queued ? 2 : 0, CountLog("with animation: 0")) << "queued " << queued;
        EXPECT_EQ(queued ? 1 : 3, CountLog("with animation: 1")) << "queued " << queued;
    }
}

} // namespace
} // namespace tabletest
