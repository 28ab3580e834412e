// The controller's own rules on a table state set up by the test: the action panel's mask and the
// pre-selected decision, the delay before an idle player is moved on, and a socket failure.
#include "TableFixture.h"

#include "QVFramework/socket/IQVSocketHandler.h"

#include "blackjack/storage/CBJCards.h"
#include "blackjack/transaction/model/CBJGameAction.h"
#include "blackjack/transaction/model/CBJGameStatus.h"

#include <json/json.h>

namespace tabletest {
namespace {

using blackjack::storage::CBJPlayer;

// Puts a player with one hand straight into the state, bypassing the server. The chips are what he
// has left beside the bet; nothing is deducted here. The seat order is not touched, so a test that
// depends on who plays next must also call SetSeatOrderList.
Poco::SharedPtr<CBJPlayer> Seat(blackjack::storage::CBJGameInfoPtr state, long long pid, int seat,
                                const std::vector<int>& cards, long long chips, long long bet)
{
    Poco::SharedPtr<CBJPlayer> p(new CBJPlayer());
    p->SetPlayerId(pid);
    p->SetPosition(seat);
    p->SetChipStock(chips);
    p->SetBet(bet);
    Poco::SharedPtr<blackjack::storage::CBJCards> hand(new blackjack::storage::CBJCards());
    for (int c : cards)
        hand->AddCard(c);
    // The bet is set on the hand as well as on the player, so the two agree as long as he holds
    // this single hand.
    hand->SetBet(bet);
    p->AddOneHandofCards(hand);
    state->AddPlayer(p);
    return p;
}

// Returns one entry for each matching request the API saw, so the size is the number of sends and
// an empty result means the move was not sent.
std::vector<std::string> PerformActs(testserver::GameApi& api, const std::string& type)
{
    std::vector<std::string> out;
    // The field is counted before it is read, because at() throws when a perform_act carries no
    // action_type.
    for (const auto& s : api.seen())
        if (s.command == "game/perform_act" && s.fields.count("action_type") && s.fields.at("action_type") == type)
            out.push_back(type);
    return out;
}

struct PanelCase
{
    const char* name;
    std::vector<int> cards;
    long long chips;
    // In the rows 0 sends a stand and 3 a double without showing the panel, while 9 leaves the
    // choice open and the panel comes up.
    int selected;     // the bottom layer's pre-selection
    std::string line; // what the view is told
    // When set, the test expects the panel to stay away and the call to return false.
    const char* sent; // the move sent at once, or null
};

class PanelTest : public TableControllerTest, public ::testing::WithParamInterface<PanelCase>
{
};

TEST_P(PanelTest, OffersWhatTheHandAndTheChipsAllow)
{
    const PanelCase& c = GetParam();
    MakeController();
    auto state = controller->GetGameInfo();
    state->SetCurrentPlayerId(user);
    Seat(state, user, 0, c.cards, c.chips, 500);
    // Set before the call below, which decides there and then between showing the panel and
    // sending the move.
    view->view.bottom.selected = c.selected;
    const bool shown = controller->ShowActionPanelForCurrentPlayer(0, false);
    // True is expected just for lines that begin with "Panel". "HidePanel pre" does not, so a
    // pre-selected move must give false.
    EXPECT_EQ(c.sent == nullptr && c.line.compare(0, 5, "Panel") == 0, shown);
    // Must stop the test here, since back() on an empty log is undefined.
    ASSERT_FALSE(view->log.empty());
    EXPECT_EQ(c.line, view->log.back());
    if (c.sent)
    {
        // The request does not have to be out when the call returns, so the test runs the clock
        // for up to 3 s until the API has seen it.
        ASSERT_TRUE(RunUntil([&] { return !PerformActs(*s_api, c.sent).empty(); }, 3)) << "the pre-selected move is sent";
    }
}

// The first number after "Panel" is a bit mask. Hit and stand together make 12, double adds 2 and
// split adds 1, so two unlike cards give 14 and a pair gives 15. The bet is 500 in each row: 500
// chips cover a double or a split, while 499 cover neither and leave 12. Ten and king count as a
// pair because both are worth ten.
INSTANTIATE_TEST_SUITE_P(
    Panels, PanelTest,
    ::testing::Values(PanelCase{"pair_with_chips_for_both", {Code(8), Code(8, 2)}, 500, 9, "Panel 15 0", nullptr},
                      PanelCase{"pair_one_chip_short", {Code(8), Code(8, 2)}, 499, 9, "Panel 12 0", nullptr},
                      PanelCase{"two_cards_no_pair", {Code(8), Code(9, 2)}, 5000, 9, "Panel 14 0", nullptr},
                      PanelCase{"three_cards_never_double", {Code(2), Code(3), Code(4)}, 5000, 9, "Panel 12 0", nullptr},
                      PanelCase{"ten_and_king_split", {Code(10), Code(13)}, 5000, 9, "Panel 15 0", nullptr},
                      PanelCase{"pre_selected_double", {Code(5), Code(6)}, 5000, 3, "HidePanel pre", "bj_double"},
                      PanelCase{"pre_selected_stand", {Code(10), Code(7)}, 5000, 0, "HidePanel pre", "bj_stand"}),
    [](const ::testing::TestParamInfo<PanelCase>& info) { return std::string(info.param.name); });

TEST_F(TableControllerTest, TheActionPanelStaysHiddenWhenTheUserIsNotPlaying)
{
    MakeController();
    auto state = controller->GetGameInfo();
    state->SetCurrentPlayerId(user);
    // The cards and chips would allow a double for a seated player, so the missing seat is what
    // hides the panel.
    Seat(state, user, -1, {Code(5), Code(6)}, 5000, 500); // no seat: a viewer
    EXPECT_FALSE(controller->ShowActionPanelForCurrentPlayer(0, false));
    // The whole log is compared, so a panel shown and then hidden again would fail too.
    EXPECT_EQ((std::vector<std::string>{"HidePanel"}), view->log);
}

struct IdleOtherCase
{
    const char* name;
    bool ownNext;
    // Seconds from the timeout to the request that moves the idle player on.
    double delay;
};

class IdleOtherTest : public TableControllerTest, public ::testing::WithParamInterface<IdleOtherCase>
{
};

TEST_P(IdleOtherTest, AnIdlePlayerIsMovedOnSoonerWhenThisClientPlaysNext)
{
    const IdleOtherCase& c = GetParam();
    MakeController();
    auto state = controller->GetGameInfo();
    state->SetCurrentPlayerId(user);
    // Both ids differ from the user's, so neither player is taken for the one this client plays.
    const long long other = user + 1, third = user + 2;
    auto idle = Seat(state, other, 0, {Code(10), Code(6)}, 5000, 100);
    Seat(state, c.ownNext ? user : third, 1, {Code(10), Code(2)}, 5000, 100);
    // The order decides who follows the idle player, which is the one thing that differs between
    // the cases. Zeros are empty seats.
    state->SetSeatOrderList({other, c.ownNext ? user : third, 0, 0, 0});
    state->SetGameStage(blackjack::transaction::EBJGameStage_PlayersTurn);
    controller->PlayerActionTimeout(idle);
    // The checks sit half a second on either side of the delay: for 3 s nothing may be sent at 2.5
    // s and one request must be out at 3.5 s; for 10 s the checks fall at 9.5 s and 10.5 s.
    RunFor(c.delay - 0.5);
    EXPECT_TRUE(PerformActs(*s_api, "bj_player_idle").empty()) << "not before " << c.delay << " s";
    RunFor(1);
    // Exactly one, so a timer that fired twice within the window would fail.
    EXPECT_EQ(1u, PerformActs(*s_api, "bj_player_idle").size());
}

INSTANTIATE_TEST_SUITE_P(Delays, IdleOtherTest,
                         ::testing::Values(IdleOtherCase{"own_player_next", true, 3},
                                           IdleOtherCase{"another_player_next", false, 10}),
                         [](const ::testing::TestParamInfo<IdleOtherCase>& info) { return std::string(info.param.name); });

// Lost before the table answered its opening exchange, with no screen waiting on the entry (the
// table asked for again from the table itself): the view shows the connection problem, once, and
// takes nothing else from that socket.
TEST_F(TableControllerTest, ASocketLostBeforeItsOpeningAnswerWithNoScreenWaitingShowsTheConnectionProblemOnce)
{
    MakeController();
    auto manager = controller->GetTranMgr();
    // Established but not yet initialized, which puts the failure below before the opening answer.
    controller->OnTransactionConnectionEstablised(manager.get());
    controller->OnTransactionConnectionFailed(manager.get(), QVFramework::IQVSocketHandler::eFailWhileClosing);
    EXPECT_EQ(1, Count(view->log, "ConnectionProblem"));
    EXPECT_EQ(0, Count(view->log, "LeaveRoom"));
    // The same manager goes through a full connection and a second failure with another reason.
    // None of it may add a line, because the table was already given up.
    controller->OnTransactionConnectionEstablised(manager.get());
    controller->OnTransactionConnectionInitialized(manager.get());
    controller->OnTransactionConnectionFailed(manager.get(), QVFramework::IQVSocketHandler::eRetryExhausted);
    EXPECT_EQ(1, Count(view->log, "ConnectionProblem")) << Join(view->log);
    // Initialized was reported in the second round, which is where a join could have followed.
    for (const testserver::GameApi::Seen& seen : s_api->seen())
        EXPECT_NE("game/join_game", seen.command) << "nothing follows from a table given up";
}

// One entry of a status's player_list, in the field names CBJGameStatus::Map reads. The defaults
// suit tests where the stake does not matter; pass chips and bet when it does.
Json::Value PlayerJson(long long pid, int seat, const std::vector<int>& cards, long long chips = 5000, long long bet = 100)
{
    Json::Value p;
    // The cast names jsoncpp's own 64-bit type. A bare long long can be ambiguous between the
    // constructors on platforms where Json::Int64 is a different type.
    p["pid"] = Json::Value(static_cast<Json::Int64>(pid));
    p["pname"] = "P" + std::to_string(seat);
    p["chip"] = Json::Value(static_cast<Json::Int64>(chips));
    p["seat"] = seat;
    p["wait"] = false;
    Json::Value hand;
    for (int c : cards)
        hand["cards"].append(c);
    hand["bet"] = Json::Value(static_cast<Json::Int64>(bet));
    // Appending to a null Json::Value turns it into an array, so "hand" becomes a list holding one
    // hand.
    p["hand"].append(hand);
    return p;
}

// A game transaction made by hand; the run's first carries the table's identity.
Poco::AutoPtr<blackjack::transaction::CBJGameTransaction> Tran(long long id, long long pid,
                                                                blackjack::transaction::EBJTransactionType type,
                                                                long long game)
{
    return streamtest::GameTran(id, pid, type, game);
}

TEST_F(TableControllerTest, AStatusMidHandIsShownOnceAndTheTurnGoesToItsLastActor)
{
    MakeController();
    const long long bot = user + 1;
    view->names[bot] = "B1";
    auto state = controller->GetGameInfo();
    state->SetCurrentPlayerId(user);
    // Must match the game id given to the transactions below, so that they belong to the game in
    // progress.
    state->SetGameId(77);
    Json::Value status;
    status["stage"] = 2;
    // The zeros are written 0LL because a braced list in a range-for needs all its elements to
    // have one type.
    for (long long seat : {bot, user, 0LL, 0LL, 0LL})
        status["seat_order"].append(Json::Value(static_cast<Json::Int64>(seat)));
    status["player_list"].append(PlayerJson(bot, 0, {Code(10), Code(6)}));
    status["player_list"].append(PlayerJson(user, 1, {Code(9), Code(7)}));
    status["dealer"]["hand"].append(Json::Value());
    status["dealer"]["hand"][0]["cards"].append(0);
    status["dealer"]["hand"][0]["cards"].append(Code(8));
    // The bot acted last and holds 16, so the turn is still his and not the user's, although both
    // could play on.
    status["last_act_pid"] = Json::Value(static_cast<Json::Int64>(bot));
    Poco::SharedPtr<blackjack::transaction::CBJGameStatus> parsed(new blackjack::transaction::CBJGameStatus());
    // A failed parse stops the test, since the checks after it would be about an incomplete
    // status.
    ASSERT_EQ(0, parsed->Map(status).GetFinalReturnCode());

    // The same status arrives twice under rising transaction ids, 10 and then 11. The first sets
    // the table up; the second must neither draw a new snapshot nor announce the turn again.
    for (int round = 0; round < 2; ++round)
    {
        auto t = Tran(10 + round, 0, blackjack::transaction::EBJTransactionType_Null, 77);
        t->SetGameStatus(parsed);
        controller->SetGameAction({t}, false);
    }
    EXPECT_EQ(1, Count(view->log, "Snapshot")) << "only the first status is a snapshot";
    EXPECT_EQ(1, Count(view->log, "Next B1")) << "the turn is the last actor's";
    ASSERT_FALSE(state->GetPlayer(user).isNull());
    // Two players after two statuses: the second did not seat them again.
    EXPECT_EQ(2, state->GetPlayingPlayerCount());
}

TEST_F(TableControllerTest, APlayerLeavingOnHisTurnPassesItToTheUserWhoStandsOnTwentyOne)
{
    MakeController();
    const long long bot = user + 1;
    view->names[bot] = "B1";
    auto state = controller->GetGameInfo();
    state->SetCurrentPlayerId(user);
    state->SetGameId(78);
    Seat(state, bot, 0, {Code(10), Code(6)}, 5000, 100);
    // Ace and king make 21, so the user has nothing to decide once the turn reaches him.
    Seat(state, user, 1, {Code(1), Code(13)}, 5000, 100);
    state->SetSeatOrderList({bot, user, 0, 0, 0});
    state->SetGameStage(blackjack::transaction::EBJGameStage_PlayersTurn);
    // Makes it the bot's turn. His leave must then hand the turn on, which a leave out of turn
    // would not show.
    state->UpdateActivePlayer(bot);
    auto leave = Tran(5, bot, blackjack::transaction::EBJTransactionType_Leave, 78);
    // The second argument makes the new AutoPtr take its own reference. Without it both pointers
    // would release the same one and the transaction would be freed twice.
    controller->SetGameTransactions({Poco::AutoPtr<blackjack::transaction::CBJTransactionBase>(leave.get(), true)}, false);
    EXPECT_EQ(1, Count(view->log, "Leave B1"));
    // The player stays in the state marked as left, so he can still be looked up by id.
    EXPECT_TRUE(state->GetPlayer(bot)->GetIsLeft());
    // The test never calls Stand itself, so a stand seen here came from the controller.
    ASSERT_TRUE(RunUntil([&] { return !PerformActs(*s_api, "bj_stand").empty(); }, 3))
        << "the user's blackjack is stood at once";
}

TEST_F(TableControllerTest, OtherPlayersInsuranceAnswersEndTheInsuranceStage)
{
    MakeController();
    const long long b1 = user + 1, b2 = user + 2;
    auto state = controller->GetGameInfo();
    state->SetCurrentPlayerId(user);
    state->SetGameId(79);
    // The user has no seat in this state, so the stage waits for the answers of these two alone.
    Seat(state, b1, 0, {Code(10), Code(6)}, 5000, 100);
    Seat(state, b2, 1, {Code(9), Code(6)}, 5000, 100);
    state->SetGameStage(blackjack::transaction::EBJGameStage_Insurance);
    CBJBlackJackController::TransactionList run;
    long long id = 20;
    for (long long pid : {b1, b2})
    {
        auto t = Tran(id++, pid, blackjack::transaction::EBJTransactionType_Insure, 79);
        // One buys and one declines, to show that either answer counts towards the end of the
        // stage.
        t->GetAction().cast<blackjack::transaction::CBJGameAction>()->SetIsInsuranceBought(pid == b1);
        run.push_back(Poco::AutoPtr<blackjack::transaction::CBJTransactionBase>(t.get(), true));
    }
    // The answers go in one at a time. After the first, a second of running must not bring the
    // next-stage request.
    controller->SetGameTransactions({run[0]}, false);
    RunFor(1);
    EXPECT_TRUE(PerformActs(*s_api, "bj_next_stage").empty()) << "one answer of two";
    controller->SetGameTransactions({run[1]}, false);
    ASSERT_TRUE(RunUntil([&] { return !PerformActs(*s_api, "bj_next_stage").empty(); }, 3));
    EXPECT_EQ(2, controller->GetInsuranceCount());
    // The bet is 100, so the insurance costs 50 and leaves 4950. The player who declined keeps his
    // 5000.
    EXPECT_EQ(5000 - 50, state->GetPlayer(b1)->GetChipStock()) << "half the bet for the insurance";
    EXPECT_EQ(5000, state->GetPlayer(b2)->GetChipStock());
    for (const auto& seen : s_api->seen())
    {
        if (seen.command == "game/perform_act" && seen.fields.at("action_type") == "bj_next_stage")
        {
            // The stage asked for is the number that the mid-hand statuses in these tests carry as
            // "stage".
            EXPECT_EQ("2", seen.fields.at("stage"));
        }
    }
}

struct AceCase
{
    const char* name;
    // Chips left beside the bet of 500. Insurance costs half of that, so 250 is just enough and
    // 249 is not.
    long long chips;
    bool popup;
};

class AceUpTest : public TableControllerTest, public ::testing::WithParamInterface<AceCase>
{
};

TEST_P(AceUpTest, AnAceUpAsksForInsuranceOnlyWhenTheUserCanPayHalfTheBet)
{
    const AceCase& c = GetParam();
    MakeController();
    auto state = controller->GetGameInfo();
    state->SetCurrentPlayerId(user);
    state->SetGameId(80);
    Json::Value status;
    status["stage"] = 1;
    for (long long seat : {user, 0LL, 0LL, 0LL, 0LL})
        status["seat_order"].append(Json::Value(static_cast<Json::Int64>(seat)));
    status["player_list"].append(PlayerJson(user, 0, {Code(9), Code(7)}, c.chips, 500));
    status["dealer"]["hand"].append(Json::Value());
    status["dealer"]["hand"][0]["cards"].append(0);
    // The dealer's second card is the one showing, so the ace goes here, after the 0 in the first
    // place.
    status["dealer"]["hand"][0]["cards"].append(Code(1));
    Poco::SharedPtr<blackjack::transaction::CBJGameStatus> parsed(new blackjack::transaction::CBJGameStatus());
    ASSERT_EQ(0, parsed->Map(status).GetFinalReturnCode());
    // The status travels on a transaction numbered before the start, and both go in as one run.
    // The seats, chips and cards come from the status; the start is what opens the hand.
    auto carrier = Tran(1, 0, blackjack::transaction::EBJTransactionType_PrepareStart, 80);
    carrier->SetGameStatus(parsed);
    auto start = Tran(2, 0, blackjack::transaction::EBJTransactionType_Start, 80);
    controller->SetGameAction({carrier, start}, false);
    // Holds in both cases: being short of chips spares the user the question but does not skip the
    // stage.
    EXPECT_EQ(blackjack::transaction::EBJGameStage_Insurance, state->GetGameStage());
    EXPECT_EQ(c.popup ? 1 : 0, Count(view->log, "InsurancePopup"));
    RunFor(1);
    // The test gives no answer itself. A request seen here is the controller's own refusal, and
    // with the popup open nothing may be sent yet.
    EXPECT_EQ(c.popup ? 0u : 1u, PerformActs(*s_api, "bj_insure").size()) << "declined for him when he cannot pay";
}

INSTANTIATE_TEST_SUITE_P(Chips, AceUpTest,
                         ::testing::Values(AceCase{"half_the_bet", 250, true}, AceCase{"one_chip_short", 249, false}),
                         [](const ::testing::TestParamInfo<AceCase>& info) { return std::string(info.param.name); });

// A plain TEST without the fixture, because the mapping is a static function and needs no
// controller or server.
TEST(TableStages, EachTransactionKindMapsToItsStage)
{
    using T = blackjack::transaction::EBJTransactionType;
    // Pairs of transaction kind and expected stage, as bare numbers, so renumbering either enum
    // fails here even where the names still match. A hit or any other kind added to the enum needs
    // a row of its own, since kinds outside the table are not checked.
    const std::vector<std::pair<int, int>> table = {
        {0, -1}, {1, 0},  {2, 0},  {3, 0},  {4, 0},  {5, 2},  {6, 4},   {7, 0},  {8, -1}, {9, -1},
        {10, -1}, {11, -1}, {12, -1}, {13, -1}, {14, 3}, {15, -1}, {16, 0}, {17, 0}, {18, 0}, {19, 0},
        {20, 0},  {21, -1}, {22, -1}, {23, 0},  {24, 0}, {30, 0}};
    for (const auto& row : table)
        EXPECT_EQ(row.second, CBJBlackJackController::GetGameStageByGameTransType(static_cast<T>(row.first)))
            << "kind " << row.first;
}

TEST_F(TableControllerTest, AMoveTheStatusAlreadyHoldsIsShownWithoutBeingAppliedTwice)
{
    MakeController();
    const long long bot = user + 1;
    view->names[bot] = "B1";
    auto state = controller->GetGameInfo();
    state->SetCurrentPlayerId(user);
    state->SetGameId(81);
    Json::Value status;
    status["stage"] = 2;
    for (long long seat : {bot, user, 0LL, 0LL, 0LL})
        status["seat_order"].append(Json::Value(static_cast<Json::Int64>(seat)));
    // The hand already holds the 3 that the hit below brings, as a status taken after that move
    // would.
    status["player_list"].append(PlayerJson(bot, 0, {Code(10), Code(6), Code(3)}));
    status["player_list"].append(PlayerJson(user, 1, {Code(9), Code(7)}));
    Poco::SharedPtr<blackjack::transaction::CBJGameStatus> parsed(new blackjack::transaction::CBJGameStatus());
    ASSERT_EQ(0, parsed->Map(status).GetFinalReturnCode());
    // The hit that led to the status comes in the same message, numbered before it.
    auto hit = Tran(49, bot, blackjack::transaction::EBJTransactionType_Hit, 81);
    Poco::SharedPtr<blackjack::storage::CBJCards> card(new blackjack::storage::CBJCards());
    card->AddCard(Code(3));
    hit->GetAction().cast<blackjack::transaction::CBJGameAction>()->SetCards(card);
    auto carrier = Tran(50, 0, blackjack::transaction::EBJTransactionType_Null, 81);
    carrier->SetGameStatus(parsed);
    // The hit is numbered 49 and the status 50, so the status already includes it. The view must
    // play the move while the state takes the cards from the status.
    controller->SetGameAction({hit, carrier}, false);
    EXPECT_EQ(1, Count(view->log, "Hit B1 3 0")) << "the view still plays the move";
    ASSERT_FALSE(state->GetPlayer(bot).isNull());
    // A count of 4 would mean that the hit was applied on top of the status.
    EXPECT_EQ(3, state->GetPlayer(bot)->GetCards(0)->GetSizeOfDeck()) << "the card is not added again";
}

TEST_F(TableControllerTest, FollowingAPlayerAsksForHisTable)
{
    OpenTable({});
    const long long first = tableId;
    // A second table in the same room, so the room id alone could lead to either of them.
    const long long followed = Emulator().OpenTable(room);
    const long long bot = Emulator().AddBot(followed, "Followed", 5000, {});
    MakeController();
    Poco::AutoPtr<blackjack::storage::CBJRoom> bjRoom(new blackjack::storage::CBJRoom());
    bjRoom->SetRoomId(room);
    // The last argument names the table to join; the other entry tests pass 0 and leave the choice
    // open.
    controller->EnterGame(bjRoom, 0, &listener, followed);
    // The bot sits at the followed table alone, so finding him in the state shows that its players
    // have arrived.
    ASSERT_TRUE(RunUntil([&] { return !controller->GetGameInfo()->GetPlayer(bot).isNull(); }, 10));
    EXPECT_EQ(followed, controller->GetGameInfo()->GetTableId());
    EXPECT_NE(first, controller->GetGameInfo()->GetTableId());
    EXPECT_EQ(std::vector<int>{0}, listener.join);
}

struct VirtualLeaveCase
{
    const char* name;
    blackjack::transaction::EBJTransactionType kind;
    blackjack::transaction::EBJGameStage stage;
    // Whether the leave takes effect at once. If not, the player must stay the virtual player and
    // not be marked as left.
    bool leaves;
};

class VirtualLeaveTest : public TableControllerTest, public ::testing::WithParamInterface<VirtualLeaveCase>
{
};

TEST_P(VirtualLeaveTest, TheVirtualPlayersLeaveCompletesFromTheStream)
{
    const VirtualLeaveCase& c = GetParam();
    MakeController();
    const long long virtualPid = user + 9;
    view->names[virtualPid] = "V";
    auto state = controller->GetGameInfo();
    state->SetCurrentPlayerId(user);
    state->SetGameId(82);
    Seat(state, user, 0, {Code(9), Code(7)}, 5000, 100);
    Seat(state, virtualPid, 1, {Code(10), Code(7)}, 5000, 100);
    // Set after he was seated, so the id refers to a player the state already knows.
    state->SetVirtualPlayerId(virtualPid);
    state->SetGameStage(c.stage);
    auto leave = Tran(7, virtualPid, c.kind, 82);
    controller->SetGameTransactions({Poco::AutoPtr<blackjack::transaction::CBJTransactionBase>(leave.get(), true)}, false);
    EXPECT_EQ(c.leaves ? 1 : 0, Count(view->log, "Leave V"));
    // A completed leave clears the virtual player but keeps his entry among the players, which is
    // why the next check can still read him by id.
    EXPECT_EQ(c.leaves, state->GetVirtualPlayer().isNull());
    EXPECT_EQ(c.leaves, state->GetPlayer(virtualPid)->GetIsLeft());
}

// The first and last rows share the players' turn and differ in kind: a plain leave completes
// mid-hand, while a leave after the game does not. The middle row shows that kind completing once
// the hand has ended.
INSTANTIATE_TEST_SUITE_P(
    Kinds, VirtualLeaveTest,
    ::testing::Values(VirtualLeaveCase{"leave", blackjack::transaction::EBJTransactionType_Leave,
                                       blackjack::transaction::EBJGameStage_PlayersTurn, true},
                      VirtualLeaveCase{"leave_after_game_at_the_end", blackjack::transaction::EBJTransactionType_LeaveAfterGame,
                                       blackjack::transaction::EBJGameStage_Ended, true},
                      VirtualLeaveCase{"leave_after_game_mid_hand", blackjack::transaction::EBJTransactionType_LeaveAfterGame,
                                       blackjack::transaction::EBJGameStage_PlayersTurn, false}),
    [](const ::testing::TestParamInfo<VirtualLeaveCase>& info) { return std::string(info.param.name); });

struct OwnLeaveAfterGameCase
{
    const char* name;
    blackjack::transaction::EBJGameStage stage;
    bool leavesRoom;
};

class OwnLeaveAfterGameTest : public TableControllerTest, public ::testing::WithParamInterface<OwnLeaveAfterGameCase>
{
};

TEST_P(OwnLeaveAfterGameTest, TheUsersLeaveAfterTheHandTakesHimToTheLobbyWhenNoHandRuns)
{
    const OwnLeaveAfterGameCase& c = GetParam();
    MakeController();
    auto state = controller->GetGameInfo();
    state->SetCurrentPlayerId(user);
    state->SetGameId(83);
    Seat(state, user, 0, {Code(9), Code(7)}, 5000, 100);
    // The stage is the one thing that differs between the cases, and it alone decides whether the
    // user goes to the lobby now.
    state->SetGameStage(c.stage);
    auto leave = Tran(8, user, blackjack::transaction::EBJTransactionType_LeaveAfterGame, 83);
    controller->SetGameTransactions({Poco::AutoPtr<blackjack::transaction::CBJTransactionBase>(leave.get(), true)}, false);
    EXPECT_EQ(c.leavesRoom ? 1 : 0, Count(view->log, "LeaveRoom"));
}

// Betting and ended both count as no hand running. During the players' turn the same transaction
// must leave him in the room.
INSTANTIATE_TEST_SUITE_P(
    Stages, OwnLeaveAfterGameTest,
    ::testing::Values(OwnLeaveAfterGameCase{"between_hands", blackjack::transaction::EBJGameStage_Betting, true},
                      OwnLeaveAfterGameCase{"at_the_end", blackjack::transaction::EBJGameStage_Ended, true},
                      OwnLeaveAfterGameCase{"mid_hand", blackjack::transaction::EBJGameStage_PlayersTurn, false}),
    [](const ::testing::TestParamInfo<OwnLeaveAfterGameCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace tabletest
