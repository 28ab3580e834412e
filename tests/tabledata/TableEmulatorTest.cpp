// The table emulator driven directly: the hand's flow, its numbering, its checks and its faults.
#include "TableFixture.h"

#include "testserver/TableRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace tabletest;
using testserver::TableEmulator;
using testserver::TableReply;

namespace {

// Scans all frames and keeps the newest of the given type. When none matches, the result is a null
// JSON value, whose members read as empty texts and zeros, so a missing frame shows up as a failed
// comparison and not as a crash.
Json::Value LastMessage(const RecordingConnection& socket, const std::string& type)
{
    Json::Value last;
    for (const std::string& frame : socket.Frames())
    {
        Json::Value m = Parse(frame);
        if (m["msg_type"].asString() == type)
            last = m;
    }
    return last;
}

// Collects from every kind of frame that has "game_txn", in order of arrival and not of "gtid".
// Filtering by game id is what lets a test separate the end of one hand from the opening of the
// next.
std::vector<std::string> Actions(const RecordingConnection& socket, long long gameId)
{
    std::vector<std::string> actions;
    for (const std::string& frame : socket.Frames())
    {
        Json::Value m = Parse(frame);
        if (m["game_id"].asInt64() != gameId)
            continue;
        for (const Json::Value& txn : m["game_txn"])
            actions.push_back(txn["game_action"]["action"].asString());
    }
    return actions;
}

TEST(TableEmulatorHand, ScriptedHandPlaysThroughWithConsistentNumbering)
{
    TableFixture f;
    // The socket's first frame answers the handshake and does not repeat the token.
    EXPECT_EQ("{\"msg_type\":\"init_ws\"}", f.socket->Frames().at(0));
    // Taken before the deal because the table moves on to another id when the hand ends, and the
    // claim and the action list below need the old one.
    const long long game = f.emulator.GetGameId(f.table);
    f.DealScriptedHand();
    ASSERT_EQ(2, f.emulator.GetStage(f.table));
    // The bots sat first, so they have played: the user is to play with 10 and 6.
    EXPECT_EQ(f.user, f.emulator.GetTurnPid(f.table));

    // The reply carries the full hand, so the drawn card is the third one: 10 and 6 plus a 4 make
    // 20.
    TableReply hit = f.UserMove("bj_hit");
    ASSERT_TRUE(hit.suc) << hit.errMsg;
    ASSERT_EQ(3u, hit.body["hand"][0]["cards"].size());
    EXPECT_EQ(Code(4), hit.body["hand"][0]["cards"][2].asInt());
    ASSERT_TRUE(f.UserMove("bj_stand").suc);
    // Turn pid 0 means no player is left to move, the condition for asking for stage 3.
    EXPECT_EQ(0, f.emulator.GetTurnPid(f.table));

    ASSERT_TRUE(f.Stage(3).suc);
    EXPECT_EQ(TableEmulator::kErrDuplicate, f.Stage(3).errCode); // every client asks; the first wins
    Json::Value deal = LastMessage(*f.socket, "send_game_txn")["game_txn"][0];
    EXPECT_EQ("deal", deal["game_action"]["action"].asString());
    EXPECT_EQ(0, deal["pid"].asInt64());
    EXPECT_EQ(3u, deal["game_action"]["all_cards"].size());

    // 16 + 4 = 20 against a busted dealer: the stake back twice, experience 3.
    const long long before = f.emulator.GetChips(f.user);
    // The stake of 500 left the balance when the bet was placed, before `before` was read, so the
    // payment shows as the full 1000 and not as the net gain of 500.
    TableReply claim = f.Act("claim_reward", {{"game_id", std::to_string(game)},
                                              {"pid", std::to_string(f.user)},
                                              {"chip", "1000"},
                                              {"exp", "3"},
                                              {"win", "1"}});
    ASSERT_TRUE(claim.suc) << claim.errMsg;
    EXPECT_EQ(before + 1000, f.emulator.GetChips(f.user));
    Json::Value claimTxn = LastMessage(*f.socket, "send_game_txn")["game_txn"][0];
    EXPECT_EQ("claim_reward", claimTxn["game_action"]["action"].asString());
    EXPECT_EQ(1000, claimTxn["game_action"]["reward"]["chip"].asInt64());
    // Reply and pushed transaction share one id, so a client can match its own claim on the
    // stream.
    EXPECT_EQ(claim.body["gtid"], claimTxn["gtid"]);

    ASSERT_TRUE(f.Stage(4).suc);
    const long long next = f.emulator.GetGameId(f.table);
    EXPECT_NE(game, next);
    Json::Value opened = LastMessage(*f.socket, "send_game_action");
    EXPECT_EQ(next, opened["game_id"].asInt64());
    // Numbering is per game: the new game's first transaction starts again at 1, and its status is
    // back at stage 0.
    EXPECT_EQ(1, opened["game_txn"][0]["gtid"].asInt64());
    EXPECT_EQ(0, opened["game_status"]["stage"].asInt());

    // After the start, bot one stands, bot two hits and stands, then the user hits and stands.
    // "next" and "deal" are both pushed by the request for stage 3.
    const std::vector<std::string> expected = {"join",   "set_bet", "set_bet", "set_bet", "prepare_start",
                                               "start",  "stand",   "hit",     "stand",   "hit",
                                               "stand",  "next",    "deal",    "claim_reward", "end"};
    EXPECT_EQ(expected, Actions(*f.socket, game));
    // CheckNumbering returns an empty text when the ids fit together and a non-empty one
    // otherwise, so comparing with "" prints the complaint on failure.
    EXPECT_EQ("", CheckNumbering(f.socket->Frames()));
}

// The wait is measured on the fixture's clock and acted on by Expire: advancing the clock alone
// moves no bot, and Expire before two seconds have passed changes nothing.
TEST(TableEmulatorHand, ThinkingBotsMoveOnlyOnceTheirSecondIsUp)
{
    TableFixture f;
    // Has to be set before the deal; in the scripted hand without it the bots have finished by the
    // time the deal returns.
    f.emulator.BotsThink(f.table);
    f.DealScriptedHand();
    ASSERT_EQ(2, f.emulator.GetStage(f.table));
    // Each bot takes two of the clock's seconds; a request or a tick before they are up moves nothing.
    for (long long bot : {f.bot1, f.bot2})
    {
        for (int second = 0; second < 2; ++second)
        {
            EXPECT_EQ(bot, f.emulator.GetTurnPid(f.table));
            f.emulator.Expire();
            EXPECT_EQ(TableEmulator::kErrRefused, f.UserMove("bj_hit").errCode) << "not the user's turn yet";
            EXPECT_EQ(bot, f.emulator.GetTurnPid(f.table));
            f.clock.Advance(1);
        }
        // Two seconds have been added by now, so this call ends the bot's turn. For bot two it
        // brings the turn to the user.
        f.emulator.Expire();
    }
    EXPECT_EQ(f.user, f.emulator.GetTurnPid(f.table));
    // Thinking changed when the bots moved, not how: the hand's stream is that of the scripted hand.
    TableReply hit = f.UserMove("bj_hit");
    ASSERT_TRUE(hit.suc) << hit.errMsg;
    ASSERT_TRUE(f.UserMove("bj_stand").suc);
    const std::vector<std::string> played = Actions(*f.socket, f.emulator.GetGameId(f.table));
    EXPECT_EQ(std::vector<std::string>({"join", "set_bet", "set_bet", "set_bet", "prepare_start", "start", "stand", "hit",
                                        "stand", "hit", "stand"}),
              played);
}

// The first start_game comes with no time passed and is refused, the second after five seconds
// deals, and a third is a duplicate. The separate codes let a client tell "too early" from
// "another client was faster".
TEST(TableEmulatorHand, StartWaitsForThePlannedTimeOnTheInjectedClock)
{
    TableFixture f;
    f.Join();
    ASSERT_TRUE(f.Bet(500).suc);
    const long long game = f.emulator.GetGameId(f.table);
    // The user's bet makes the bots bet at once, and all three bets go out in the one frame that
    // announces the start time.
    Json::Value announce = LastMessage(*f.socket, "send_game_action");
    EXPECT_EQ(f.clock.Now() + 5, announce["start_ts"].asInt64());
    EXPECT_EQ(3u, announce["game_txn"].size()); // the user's bet and both bots' bets
    EXPECT_EQ(TableEmulator::kErrRefused, f.Act("start_game", {{"game_id", std::to_string(game)}}).errCode);
    f.clock.Advance(5);
    EXPECT_TRUE(f.Act("start_game", {{"game_id", std::to_string(game)}}).suc);
    EXPECT_EQ(TableEmulator::kErrDuplicate, f.Act("start_game", {{"game_id", std::to_string(game)}}).errCode);
    Json::Value dealt = LastMessage(*f.socket, "send_game_action");
    ASSERT_EQ(2u, dealt["game_txn"].size());
    EXPECT_EQ("prepare_start", dealt["game_txn"][0]["game_action"]["action"].asString());
    EXPECT_EQ("start", dealt["game_txn"][1]["game_action"]["action"].asString());
    // The dealer shows its up card only.
    EXPECT_EQ(0, dealt["game_status"]["dealer"]["hand"][0]["cards"][0].asInt());
}

// BotsBet reports whether it placed anything: true the first time, false while the bets are in,
// and false again after the deal. The bots' bets alone are enough to plan a start five seconds
// ahead.
TEST(TableEmulatorHand, BotsBettingAloneStartAHandTheUserSitsOut)
{
    TableFixture f;
    f.Join();
    const long long chips = f.emulator.GetChips(f.user);
    const long long game = f.emulator.GetGameId(f.table);
    ASSERT_TRUE(f.emulator.BotsBet(f.table));
    EXPECT_FALSE(f.emulator.BotsBet(f.table)) << "the bots' bets are in";
    Json::Value announce = LastMessage(*f.socket, "send_game_action");
    EXPECT_EQ(f.clock.Now() + 5, announce["start_ts"].asInt64());
    ASSERT_EQ(2u, announce["game_txn"].size()); // both bots' bets, none of the user's
    for (const Json::Value& txn : announce["game_txn"])
        EXPECT_NE(f.user, txn["pid"].asInt64());
    f.clock.Advance(5);
    EXPECT_TRUE(f.Act("start_game", {{"game_id", std::to_string(game)}}).suc);
    EXPECT_NE(0, f.emulator.GetStage(f.table));
    EXPECT_EQ(TableEmulator::kErrRefused, f.Bet(500).errCode) << "the user sits this hand out";
    // Neither the hand he sits out nor the refused bet may touch the user's balance.
    EXPECT_EQ(chips, f.emulator.GetChips(f.user));
    EXPECT_FALSE(f.emulator.BotsBet(f.table)) << "no bets once dealt";
}

// The values are texts because request fields are sent as texts. `name` becomes part of the test's
// name, so it may hold letters and digits but no spaces.
struct ClaimCase
{
    const char* name;
    const char* chip;
    const char* exp;
    const char* win;
    int code; // 0: accepted
};

class TableEmulatorClaim : public ::testing::TestWithParam<ClaimCase>
{
};

// The same hand is played for every row, and the correct claim is known: 1000 chips, experience 3,
// won. Changing a single field is enough for a refusal.
TEST_P(TableEmulatorClaim, OnlyTheComputedRewardIsPaid)
{
    const ClaimCase& c = GetParam();
    TableFixture f;
    const long long game = f.emulator.GetGameId(f.table);
    f.DealScriptedHand();
    f.UserMove("bj_hit");
    f.UserMove("bj_stand");
    f.Stage(3);
    const long long before = f.emulator.GetChips(f.user);
    TableReply r = f.Act("claim_reward", {{"game_id", std::to_string(game)},
                                          {"pid", std::to_string(f.user)},
                                          {"chip", c.chip},
                                          {"exp", c.exp},
                                          {"win", c.win}});
    EXPECT_EQ(c.code, r.suc ? 0 : r.errCode) << r.errMsg;
    // A refusal must leave the balance as it was; an accepted claim adds twice the stake of 500.
    EXPECT_EQ(before + (c.code == 0 ? 1000 : 0), f.emulator.GetChips(f.user));
}

// "Nothing" asks for less than is due and is refused as well, so the server compares for equality
// and does not merely cap the amount.
INSTANTIATE_TEST_SUITE_P(Claims, TableEmulatorClaim,
                         ::testing::Values(ClaimCase{"Correct", "1000", "3", "1", 0},
                                           ClaimCase{"TooManyChips", "1500", "3", "1", TableEmulator::kErrRefused},
                                           ClaimCase{"WrongExperience", "1000", "5", "1", TableEmulator::kErrRefused},
                                           ClaimCase{"SaysLost", "1000", "3", "0", TableEmulator::kErrRefused},
                                           ClaimCase{"Nothing", "0", "1", "0", TableEmulator::kErrRefused}),
                         [](const ::testing::TestParamInfo<ClaimCase>& info) { return std::string(info.param.name); });

// A plain TEST can share the suite name, because the parameterised tests run under the prefix
// "Claims/". The order matters: two refused claims come first and must not use up the one valid
// claim, which succeeds afterwards; only then is a repeat a duplicate.
TEST(TableEmulatorClaim, RefusesEarlyRepeatedAndForeignClaims)
{
    TableFixture f;
    const long long game = f.emulator.GetGameId(f.table);
    f.DealScriptedHand();
    testserver::TableFields claim = {{"game_id", std::to_string(game)}, {"pid", std::to_string(f.user)},
                                     {"chip", "1000"}, {"exp", "3"}, {"win", "1"}};
    EXPECT_EQ(TableEmulator::kErrRefused, f.Act("claim_reward", claim).errCode); // dealer has not played
    f.UserMove("bj_hit");
    f.UserMove("bj_stand");
    f.Stage(3);
    // The dealer has played by now, so the token of another user is the one thing wrong with this
    // claim.
    EXPECT_EQ(TableEmulator::kErrRefused, f.Act("claim_reward", claim, "other-token").errCode);
    EXPECT_TRUE(f.Act("claim_reward", claim).suc);
    EXPECT_EQ(TableEmulator::kErrDuplicate, f.Act("claim_reward", claim).errCode);
}

// Settle takes the dealer's cards first, then the player's, then whether the hand came from a
// split, then the bet. Swapping the first two arguments compiles and reverses the result.
TEST(TableEmulatorRules, SettleFollowsTheTablesPayoutRules)
{
    using testserver::TableRules::Settle;
    // Natural against a three-card 21: 2.5 times, experience 5; a bet of 3 pays 7.
    auto r = Settle({Code(7), Code(7, 2), Code(7, 3)}, {Code(1), Code(13)}, false, 3);
    EXPECT_TRUE(r.natural);
    // 2.5 times 3 is 7.5, and the half chip is dropped.
    EXPECT_EQ(7, r.chips);
    EXPECT_EQ(5, r.exp);
    // Natural against a dealer natural with the ace second: push.
    r = Settle({Code(13), Code(1)}, {Code(1), Code(13)}, false, 100);
    EXPECT_TRUE(r.push);
    // A push returns the stake itself, neither more nor less.
    EXPECT_EQ(100, r.chips);
    // The house rule: an ace-first dealer 21 is no dealer natural.
    r = Settle({Code(1), Code(13)}, {Code(1), Code(12)}, false, 100);
    EXPECT_TRUE(r.natural);
    // Both bust: the player's bust decides.
    r = Settle({Code(10), Code(6), Code(10, 2)}, {Code(10), Code(5), Code(9)}, false, 100);
    // The dealer has 26 and the player 24, yet the dealer's bust does not help him: the player's
    // own bust is judged first.
    EXPECT_FALSE(r.win);
    EXPECT_EQ(0, r.chips);
    EXPECT_EQ(1, r.exp);
    // A split 21 of two cards is no natural.
    r = Settle({Code(10), Code(8)}, {Code(10), Code(1)}, true, 100);
    // Ten and ace after a split beat the dealer's 18 as an ordinary win, so 100 pays 200 where a
    // natural would pay 250.
    EXPECT_FALSE(r.natural);
    EXPECT_EQ(200, r.chips);
}

// Splitting the preparation from the request keeps the checked reply apart from those of the moves
// that lead up to it; what `setUp` gets back is not looked at by the test.
struct RefusalCase
{
    const char* name;
    std::function<void(TableFixture&)> setUp;
    std::function<TableReply(TableFixture&)> request;
    int code;
};

class TableEmulatorRefusal : public ::testing::TestWithParam<RefusalCase>
{
};

// Each row starts from a fresh fixture, so refusals and clock changes do not carry over from one
// row to the next.
TEST_P(TableEmulatorRefusal, AnswersWithTheTablesCode)
{
    const RefusalCase& c = GetParam();
    TableFixture f;
    c.setUp(f);
    TableReply r = c.request(f);
    EXPECT_FALSE(r.suc);
    EXPECT_EQ(c.code, r.errCode) << r.errMsg;
}

void Joined(TableFixture& f) { f.Join(); }
void Dealt(TableFixture& f) { f.DealScriptedHand(); }

INSTANTIATE_TEST_SUITE_P(
    Codes, TableEmulatorRefusal,
    ::testing::Values(
        RefusalCase{"SecondBet", [](TableFixture& f) { f.Join(); f.Bet(500); },
                    [](TableFixture& f) { return f.Bet(500); }, TableEmulator::kErrRefused},
        RefusalCase{"BetBelowMinimum", Joined, [](TableFixture& f) { return f.Bet(50); }, TableEmulator::kErrRefused},
        RefusalCase{"BetAboveBalance", Joined, [](TableFixture& f) { return f.Bet(20000); },
                    TableEmulator::kErrRefused},
        RefusalCase{"HitBeforeTheDeal", Joined, [](TableFixture& f) { return f.UserMove("bj_hit"); },
                    TableEmulator::kErrRefused},
        RefusalCase{"StaleSequenceNumber", Dealt,
                    [](TableFixture& f) {
                        // After the deal the stream has moved past 1, so this number is out of
                        // date. That gives its own code, not a plain refusal, and tells the client
                        // to catch up.
                        return f.Move("bj_hit", {{"pid", std::to_string(f.user)}, {"hand", "0"}, {"sn", "1"}});
                    },
                    TableEmulator::kErrOutOfSync},
        RefusalCase{"WrongGame", Dealt,
                    [](TableFixture& f) { return f.Move("bj_stand", {{"pid", std::to_string(f.user)},
                                                                     {"game_id", "77"}}); },
                    TableEmulator::kErrGameMismatch},
        RefusalCase{"DealerBeforeTheLastStand", Dealt, [](TableFixture& f) { return f.Stage(3); },
                    TableEmulator::kErrRefused},
        RefusalCase{"MoveForAnotherPlayer", Dealt,
                    [](TableFixture& f) { return f.Move("bj_stand", {{"pid", std::to_string(f.user)}}, "other-token"); },
                    TableEmulator::kErrRefused},
        RefusalCase{"IdleNoticeFromOutsideTheTable", Dealt,
                    [](TableFixture& f) {
                        // A full minute is well past the idle limit, so the refusal must come from
                        // the sender having no seat and not from the time.
                        f.clock.Advance(60);
                        return f.Move("bj_player_idle", {{"pid", std::to_string(f.user)}, {"further_act", "bj_stand"}},
                                      "other-token");
                    },
                    TableEmulator::kErrRefused},
        RefusalCase{"IdleNoticeBeforeTheTimeIsUp",
                    [](TableFixture& f) {
                        // The second user must be seated for his notice to be heard, and he joins
                        // before the deal so that the hand runs with him at the table.
                        f.emulator.ScriptDeck(f.table, ScriptedHand());
                        f.Act("join_game", {}, "other-token");
                        f.DealScriptedHand();
                    },
                    [](TableFixture& f) {
                        // One second short of the ten an idle player is given.
                        f.clock.Advance(9);
                        return f.Move("bj_player_idle", {{"pid", std::to_string(f.user)}, {"further_act", "bj_stand"}},
                                      "other-token");
                    },
                    TableEmulator::kErrNotDue},
        RefusalCase{"FullTable",
                    [](TableFixture& f) {
                        // With the fixture's two bots, the user and the two added here, five seats
                        // are taken and the next join finds none.
                        f.Join();
                        f.emulator.AddBot(f.table, "Bot Three", 1000);
                        f.emulator.AddBot(f.table, "Bot Four", 1000);
                    },
                    [](TableFixture& f) { return f.Act("join_game", {}, "other-token"); },
                    TableEmulator::kErrJoinRefused},
        RefusalCase{"LeavingTwice", [](TableFixture& f) { f.Join(); f.Act("leave_game", {{"pid", std::to_string(f.user)}}); },
                    [](TableFixture& f) { return f.Act("leave_game", {{"pid", std::to_string(f.user)}}); },
                    TableEmulator::kErrDuplicate},
        RefusalCase{"OnCommand",
                    [](TableFixture& f) {
                        f.Join();
                        // Set after the join so that it waits for the bet. The code passed in
                        // comes back unchanged, which lets a test choose the refusal a client has
                        // to deal with.
                        f.emulator.RefuseNext("bj_set_bet", 10003);
                    },
                    [](TableFixture& f) { return f.Bet(500); }, 10003}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

// A notice is sent by one player about another: `pid` names the idle one, the token the sender,
// and `further_act` the move to make for him. It is due ten seconds into the turn, so 9 is refused
// and 9 + 1 accepted.
TEST(TableEmulatorIdle, ASeatedPlayerMovesAnIdleOneOnOnlyWhenItsTimeIsUp)
{
    TableFixture f;
    f.emulator.ScriptDeck(f.table, ScriptedHand());
    ASSERT_TRUE(f.Act("join_game", {}, "other-token").suc); // seat 2, sits out: no bet
    f.DealScriptedHand();                                   // user at seat 3
    ASSERT_EQ(f.user, f.emulator.GetTurnPid(f.table));
    testserver::TableFields notice = {{"pid", std::to_string(f.user)}, {"further_act", "bj_stand"}};
    f.clock.Advance(9);
    EXPECT_EQ(TableEmulator::kErrNotDue, f.Move("bj_player_idle", notice, "other-token").errCode);
    f.clock.Advance(1);
    TableReply stood = f.Move("bj_player_idle", notice, "other-token");
    ASSERT_TRUE(stood.suc) << stood.errMsg;
    EXPECT_EQ(0, f.emulator.GetTurnPid(f.table));
    // The stand has already been made, so a second client reporting the same player gets the
    // duplicate code and changes nothing.
    EXPECT_EQ(TableEmulator::kErrDuplicate, f.Move("bj_player_idle", notice, "other-token").errCode);
    // "skip_check" skips the sequence check only, never the seat check.
    testserver::TableFields leave = {{"pid", std::to_string(f.other)}, {"further_act", "bj_leave"}, {"skip_check", "1"}};
    EXPECT_EQ(TableEmulator::kErrRefused, f.Move("bj_player_idle", leave, "nobody").errCode);
    // The identical notice goes through once it comes from the user, who does have a seat.
    EXPECT_TRUE(f.Move("bj_player_idle", leave).suc);
}

// A lost push does not undo the move: the table has accepted the hit and counted it, and the gap
// exists on the stream alone. The ways back are the reply and a list request.
TEST(TableEmulatorFaults, DroppedTransactionsComeBackOnAListRequest)
{
    TableFixture f;
    const long long game = f.emulator.GetGameId(f.table);
    f.DealScriptedHand();
    f.emulator.DropGameTxns(1);
    TableReply hit = f.UserMove("bj_hit");
    ASSERT_TRUE(hit.suc);
    // Passed on as the sequence number of the stand. The stream still shows the state before the
    // hit, so a number taken from there would be too old.
    const long long dropped = hit.body["gtid"].asInt64();
    // The client knows its own move's id from the reply.
    ASSERT_TRUE(f.UserMove("bj_stand", 0, dropped).suc);
    EXPECT_NE("", CheckNumbering(f.socket->Frames())); // the gap shows

    f.socket->Clear();
    // The list starts after the given id. Asking from `dropped - 1` therefore brings back two
    // transactions, the lost hit and the stand that followed it.
    ASSERT_TRUE(f.Act("list_game_txn", {{"game_id", std::to_string(game)}, {"gtid", std::to_string(dropped - 1)}}).suc);
    Json::Value refill = LastMessage(*f.socket, "send_game_txn");
    ASSERT_EQ(2u, refill["game_txn"].size());
    EXPECT_EQ(dropped, refill["game_txn"][0]["gtid"].asInt64());

    // Withheld: the request succeeds, nothing is pushed.
    f.socket->Clear();
    // Stays in force until it is switched off again below. A client in this state sees success and
    // still gets no refill, so it cannot take the reply as proof that the data arrived.
    f.emulator.WithholdListAnswers(true);
    EXPECT_TRUE(f.Act("list_game_txn", {{"game_id", std::to_string(game)}, {"gtid", "0"}}).suc);
    EXPECT_TRUE(f.socket->Frames().empty());
    // Game id 0: nothing to list, success.
    f.emulator.WithholdListAnswers(false);
    EXPECT_TRUE(f.Act("list_game_txn", {{"game_id", "0"}, {"gtid", "0"}}).suc);
    EXPECT_TRUE(f.socket->Frames().empty());
}

// Two faults on one hand: a transaction sent twice, and one held back until a later one overtakes
// it. In both the ids are those the table assigned, which is what a client needs to drop the copy
// or restore the order.
TEST(TableEmulatorFaults, DuplicatedAndReorderedTransactionsKeepTheirIds)
{
    TableFixture f;
    f.DealScriptedHand();
    f.socket->Clear();
    f.emulator.DuplicateGameTxns(1);
    f.UserMove("bj_hit");
    Json::Value twice = LastMessage(*f.socket, "send_game_txn")["game_txn"];
    ASSERT_EQ(2u, twice.size());
    // Both copies travel in the same frame under one id.
    EXPECT_EQ(twice[0]["gtid"], twice[1]["gtid"]);

    f.socket->Clear();
    // Must be set before the move it should delay. The stand is accepted but not pushed, and goes
    // out behind the transaction that comes next.
    f.emulator.ReorderNextGameTxns();
    f.UserMove("bj_stand");                           // held back
    EXPECT_TRUE(f.socket->Frames().empty());
    f.Stage(3);                                       // next, then the held stand
    Json::Value out = Parse(f.socket->Frames().at(0))["game_txn"];
    ASSERT_GE(out.size(), 2u);
    EXPECT_GT(out[0]["gtid"].asInt64(), out[1]["gtid"].asInt64());
    // The check accepts this stream, so it looks for gaps and not for arrival order, and it does
    // not insist on starting from 1 after the Clear.
    EXPECT_EQ("", CheckNumbering(f.socket->Frames()));
}

// Requests and socket are separate ways in: with the socket closed a bet can still be sent, but
// its transaction is not pushed there. The Clear removes the frames from before the closing.
TEST(TableEmulatorSocket, ClosedOnCommandTheSocketGetsNothingMore)
{
    TableFixture f;
    f.Join();
    f.emulator.CloseSockets(f.table);
    EXPECT_TRUE(f.socket->Closed());
    f.socket->Clear();
    f.Bet(500);
    EXPECT_TRUE(f.socket->Frames().empty());
}

TEST(TableEmulatorSocket, InitNeedsAKnownTokenAndTableAndNeverLogsTheToken)
{
    TableFixture f;
    // Shared because the emulator is handed the connection as well, while the test goes on
    // inspecting it.
    auto stranger = std::make_shared<RecordingConnection>();
    const long long id = f.emulator.ConnectSocket(stranger);
    f.emulator.OnSocketText(id, "{\"msg_type\":\"init_ws\",\"token\":\"secret-guess\",\"tid\":\"" +
                                    std::to_string(f.table) + "\"}");
    EXPECT_TRUE(stranger->Frames().empty());
    EXPECT_TRUE(stranger->Closed());
    // Text that is no JSON, sent on the closed connection, has to be taken without an exception.
    f.emulator.OnSocketText(id, "not json");
    // Both the refused token and the fixture's own accepted one are looked for, so neither outcome
    // of the handshake may write a token into the trace.
    for (const std::string& line : f.emulator.Trace())
    {
        EXPECT_EQ(std::string::npos, line.find("secret-guess")) << line;
        EXPECT_EQ(std::string::npos, line.find("user-token")) << line;
    }
}

// The request is accepted at once but carries out nothing yet, and its gtid of -1 says so. The
// real transaction follows when the hand is over, still under the old game id, so a client must
// not stop listening to that id at "end".
TEST(TableEmulatorLeave, LeavingAfterTheGameIsPushedUnderTheOldGameAfterItsEnd)
{
    TableFixture f;
    const long long game = f.emulator.GetGameId(f.table);
    f.DealScriptedHand();
    TableReply later = f.Act("leave_after_game", {{"pid", std::to_string(f.user)}});
    ASSERT_TRUE(later.suc);
    EXPECT_EQ(-1, later.body["gtid"].asInt64());
    f.UserMove("bj_hit");
    f.UserMove("bj_stand");
    f.Stage(3);
    f.Stage(4);
    std::vector<std::string> actions = Actions(*f.socket, game);
    ASSERT_GE(actions.size(), 2u);
    EXPECT_EQ("end", actions[actions.size() - 2]);
    EXPECT_EQ("leave_after_game", actions.back());
}

// Two independent choices: whether the wish to leave is known when the reward is claimed, and
// whether a human remains to bring the hand to its end.
struct LeaveAtClaimCase
{
    const char* what;
    bool askedBeforeTheClaim;
    bool anotherUserSeated; // a human still at the table ends the hand himself
};

// Leaving is tied to the claim so that the reward is paid before the seat is given up. A wish made
// earlier waits for the claim; one made later is carried out on the spot and gets a real
// transaction id.
TEST(TableEmulatorLeave, ALeaveForTheEndOfTheHandGoesWithTheClaimAndFreesTheSeat)
{
    const LeaveAtClaimCase cases[] = {{"asked before the claim", true, false},
                                      {"asked after the claim", false, false},
                                      {"another user stays", true, true}};
    for (const LeaveAtClaimCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        TableFixture f;
        if (c.anotherUserSeated)
        {
            // Joined before the deal and without a bet, so the cards and the turns of the scripted
            // hand are unaffected.
            ASSERT_TRUE(f.Act("join_game", {}, "other-token").suc);
        }
        const long long game = f.emulator.GetGameId(f.table);
        f.DealScriptedHand();
        f.UserMove("bj_hit");
        f.UserMove("bj_stand");
        f.Stage(3);
        const testserver::TableFields leave = {{"pid", std::to_string(f.user)}};
        if (c.askedBeforeTheClaim)
        {
            EXPECT_EQ(-1, f.Act("leave_after_game", leave).body["gtid"].asInt64()) << "held for the end";
        }
        ASSERT_TRUE(f.Act("claim_reward", {{"game_id", std::to_string(game)}, {"pid", std::to_string(f.user)},
                                           {"chip", "1000"}, {"exp", "3"}, {"win", "1"}})
                        .suc);
        if (!c.askedBeforeTheClaim)
        {
            EXPECT_LT(0, f.Act("leave_after_game", leave).body["gtid"].asInt64()) << "out at once";
        }
        std::vector<std::string> actions = Actions(*f.socket, game);
        // The search starts the comparison at the claim, so what came before it in the hand does
        // not matter; the leave must be the very next transaction.
        const auto claimed = std::find(actions.begin(), actions.end(), "claim_reward");
        ASSERT_NE(claimed, actions.end());
        EXPECT_EQ((std::vector<std::string>{"claim_reward", "leave_after_game"}),
                  std::vector<std::string>(claimed, std::min(claimed + 2, actions.end())));
        // Only the bots are left to a played-out hand: the next game opens without its time-out.
        EXPECT_EQ(!c.anotherUserSeated, f.emulator.GetGameId(f.table) != game);
        // Back at once: a fresh join, seen on the stream like the first one.
        TableReply again = f.Join();
        ASSERT_TRUE(again.suc);
        // The game id is taken from the join's own reply, since the table may already have opened
        // the next game.
        EXPECT_EQ("join", Actions(*f.socket, again.body["game_id"].asInt64()).back());
    }
}

} // namespace

namespace {

// Builds the fields of a claim for the fixture's user. The amounts stay texts, as they are sent,
// so a test can write wrong values as easily as right ones.
testserver::TableFields Claim(const TableFixture& f, long long game, const std::string& chip, const std::string& exp,
                              const std::string& win)
{
    return {{"game_id", std::to_string(game)}, {"pid", std::to_string(f.user)}, {"chip", chip}, {"exp", exp},
            {"win", win}};
}

// The dealer's ace brings the hand to stage 1, where insurance is offered. The table waits there
// until everyone in the hand has answered, then looks at the hole card: with a blackjack the
// players' turns are skipped.
TEST(TableEmulatorHand, InsuranceAgainstADealerBlackjackPaysTwoToOne)
{
    TableFixture f;
    const long long game = f.emulator.GetGameId(f.table);
    // Bot one 17, bot two 14, the user 19; the dealer shows an ace over a king.
    f.emulator.ScriptDeck(f.table, {Code(10), Code(9), Code(10, 2), Code(13), Code(7), Code(5), Code(9, 2), Code(1, 3)});
    // The deck is dealt one card at a time to bot one, bot two, the user and the dealer, then
    // round again. The fourth card is thus the dealer's hidden king and the eighth its open ace.
    f.Join();
    f.Bet(500);
    f.clock.Advance(5);
    ASSERT_TRUE(f.Act("start_game", {{"game_id", std::to_string(game)}}).suc);
    ASSERT_EQ(1, f.emulator.GetStage(f.table));
    // The bots have declined; the user has not answered yet.
    EXPECT_EQ(TableEmulator::kErrRefused, f.Stage(2).errCode);
    // The sequence number is read from the stream, where the newest transaction of the user is the
    // one his next move has to refer to.
    TableReply insure = f.Move("bj_insure", {{"pid", std::to_string(f.user)}, {"cfm_insure", "1"},
                                             {"sn", std::to_string(f.SnFromStream(f.user))}});
    ASSERT_TRUE(insure.suc) << insure.errMsg;
    // The first answer stands: changing it from yes to no is a duplicate and returns no chips.
    EXPECT_EQ(TableEmulator::kErrDuplicate,
              f.Move("bj_insure", {{"pid", std::to_string(f.user)}, {"cfm_insure", "0"},
                                   {"sn", std::to_string(f.SnFromStream(f.user))}})
                  .errCode);
    // The insurance costs half the bet, so 500 and then 250 have been taken.
    EXPECT_EQ(10000 - 500 - 250, f.emulator.GetChips(f.user));
    ASSERT_TRUE(f.Stage(2).suc);
    EXPECT_EQ(3, f.emulator.GetStage(f.table)); // straight to the dealer
    // 19 loses to the blackjack; the insurance stake comes back with 2 to 1.
    EXPECT_FALSE(f.Act("claim_reward", Claim(f, game, "0", "1", "0")).suc);
    // 250 back plus twice 250 makes 750. `win` stays "0" and the experience 1, because the hand
    // itself was lost.
    EXPECT_TRUE(f.Act("claim_reward", Claim(f, game, "750", "1", "0")).suc);
    EXPECT_EQ("", CheckNumbering(f.socket->Frames()));
}

// Two hands share one claim here, so the amounts and the experience of both are added up, while
// stakes are taken at the bet, the split and the double.
TEST(TableEmulatorHand, SplitAndDoubleAreSettledHandByHand)
{
    TableFixture f;
    const long long game = f.emulator.GetGameId(f.table);
    f.emulator.ScriptDeck(f.table, {Code(10), Code(9), Code(8), Code(10, 3), Code(7), Code(5), Code(8, 2), Code(6, 2),
                                    Code(10, 4), Code(3), Code(10, 2), Code(10, 3), Code(13)});
    // The first eight cards give bot one 17, bot two 14, the user a pair of eights and the dealer
    // 16. Bot two draws the next ten, the split takes the 3 and a ten, the double another ten, and
    // the final king busts the dealer with 26.
    f.Join();
    f.Bet(500);
    f.clock.Advance(5);
    f.Act("start_game", {{"game_id", std::to_string(game)}});
    ASSERT_EQ(f.user, f.emulator.GetTurnPid(f.table));

    TableReply split = f.UserMove("bj_split", 0);
    ASSERT_TRUE(split.suc) << split.errMsg;
    ASSERT_EQ(2u, split.body["hand"].size());
    EXPECT_EQ(Code(8), split.body["hand"][0]["cards"][0].asInt());
    EXPECT_EQ(Code(3), split.body["hand"][0]["cards"][1].asInt());
    EXPECT_EQ(Code(8, 2), split.body["hand"][1]["cards"][0].asInt()); // the pair's second card, not a copy
    EXPECT_EQ(Code(10, 2), split.body["hand"][1]["cards"][1].asInt());
    // Keeps the last split found on the stream, so the pushed form can be compared with the reply.
    Json::Value pushed;
    for (const std::string& frame : f.socket->All())
    {
        const Json::Value message = Parse(frame);
        for (const Json::Value& txn : message["game_txn"])
            if (txn["game_action"]["action"] == "split")
                pushed = txn["game_action"];
    }
    // The transaction names the index of the new hand and the card dealt to it; the reply showed
    // both hands in full.
    EXPECT_EQ(1, pushed["split_hand"].asInt());
    EXPECT_EQ(Code(10, 2), pushed["split_cards"][0].asInt());

    EXPECT_EQ(TableEmulator::kErrRefused, f.UserMove("bj_hit", 1).errCode); // hand 0 first
    TableReply doubled = f.UserMove("bj_double", 0);
    ASSERT_TRUE(doubled.suc) << doubled.errMsg;
    EXPECT_EQ(1000, doubled.body["hand"][0]["bet"].asInt64());
    // A doubled hand is not closed by its one card. It still needs the stand below before hand 1
    // may move.
    EXPECT_EQ(TableEmulator::kErrRefused, f.UserMove("bj_hit", 0).errCode); // no card after a double
    ASSERT_TRUE(f.UserMove("bj_stand", 0).suc);
    ASSERT_TRUE(f.UserMove("bj_stand", 1).suc);
    ASSERT_TRUE(f.Stage(3).suc);
    // Bet, split and double cost 500 each.
    EXPECT_EQ(10000 - 1500, f.emulator.GetChips(f.user));
    // A three-card 21 doubled (2000) and an 18 (1000) against a busted dealer.
    EXPECT_FALSE(f.Act("claim_reward", Claim(f, game, "2500", "8", "1")).suc);
    // 2000 for the doubled hand plus 1000 for the other, with experience 3 for each win.
    EXPECT_TRUE(f.Act("claim_reward", Claim(f, game, "3000", "6", "1")).suc);
    EXPECT_EQ(10000 - 1500 + 3000, f.emulator.GetChips(f.user));
    EXPECT_EQ("", CheckNumbering(f.socket->Frames()));
}

// A user can hold a second seat through a virtual player. The join reply gives its id in "apid",
// and moves for it are sent under the user's own token.
TEST(TableEmulatorJoin, AVirtualPlayerIsSeatedForItsUserOnly)
{
    TableFixture f;
    f.Join();
    TableReply joined = f.Act("join_game", {{"ja", "1"}});
    ASSERT_TRUE(joined.suc) << joined.errMsg;
    const long long virtualPid = joined.body["apid"].asInt64();
    ASSERT_GT(virtualPid, 0);
    // Seats are counted from 0: the bots hold 0 and 1, the user 2, so the virtual player gets 3.
    EXPECT_EQ(virtualPid, joined.body["seat_order"][3].asInt64());
    // The virtual player's join is its latest transaction, so that id is the sequence number its
    // first bet needs.
    const std::string sn = std::to_string(joined.body["gtid"].asInt64());
    testserver::TableFields bet = {{"pid", std::to_string(virtualPid)}, {"bet_amount", "500"}, {"sn", sn}};
    EXPECT_EQ(TableEmulator::kErrRefused, f.Move("bj_set_bet", bet, "other-token").errCode);
    EXPECT_TRUE(f.Move("bj_set_bet", bet).suc);
    // A repeat join of a seated player gets the same answer.
    TableReply again = f.Join();
    ASSERT_TRUE(again.suc);
    // An "apid" of 0 says that this join concerned no virtual player.
    EXPECT_EQ(0, again.body["apid"].asInt64());
    EXPECT_EQ(f.user, again.body["seat_order"][2].asInt64());
}

} // namespace

namespace {

// The table does not go on by itself here: another seated player sends the notice, as for an idle
// turn, and the same ten seconds apply.
TEST(TableEmulatorIdle, AnUnansweredInsuranceIsDeclinedOnceItsTimeIsUp)
{
    TableFixture f;
    const long long game = f.emulator.GetGameId(f.table);
    f.emulator.ScriptDeck(f.table, {Code(10), Code(9), Code(10, 2), Code(5), Code(7), Code(5), Code(9, 2), Code(1, 3)});
    ASSERT_TRUE(f.Act("join_game", {}, "other-token").suc); // watches this hand
    f.Join();
    f.Bet(500);
    f.clock.Advance(5);
    f.Act("start_game", {{"game_id", std::to_string(game)}});
    ASSERT_EQ(1, f.emulator.GetStage(f.table));
    testserver::TableFields notice = {{"pid", std::to_string(f.user)}, {"further_act", "bj_insure"}, {"cfm_insure", "0"}};
    f.clock.Advance(9);
    EXPECT_EQ(TableEmulator::kErrNotDue, f.Move("bj_player_idle", notice, "other-token").errCode);
    f.clock.Advance(1);
    ASSERT_TRUE(f.Move("bj_player_idle", notice, "other-token").suc);
    // The refusal is pushed under the idle player's id, not the sender's, so it looks on the
    // stream as if he had answered himself.
    Json::Value last = LastMessage(*f.socket, "send_game_txn")["game_txn"][0];
    EXPECT_EQ("insure", last["game_action"]["action"].asString());
    EXPECT_FALSE(last["game_action"]["cfm_insure"].asBool());
    EXPECT_EQ(f.user, last["pid"].asInt64());
    // No dealer blackjack (5 under the ace): the turns begin.
    ASSERT_TRUE(f.Stage(2).suc);
    // Bot one and bot two have played within the step to stage 2, and the turn is with the user.
    EXPECT_EQ(2, f.emulator.GetStage(f.table));
    EXPECT_EQ(f.user, f.emulator.GetTurnPid(f.table));
}

// The same request serves two purposes: during the hand it gives a view with the hole card hidden
// as 0, and after the end it still finds the old game, at stage 4 with the dealer's whole hand.
TEST(TableEmulatorStatus, CurrentAndFinishedGamesAnswerWithTheirStatus)
{
    TableFixture f;
    const long long game = f.emulator.GetGameId(f.table);
    f.DealScriptedHand();
    TableReply now = f.Act("get_game_status", {{"game_id", std::to_string(game)}, {"direct", "1"}});
    ASSERT_TRUE(now.suc);
    EXPECT_EQ(2, now.body["stage"].asInt());
    EXPECT_EQ(0, now.body["dealer"]["hand"][0]["cards"][0].asInt()); // the hole card stays hidden
    f.UserMove("bj_hit");
    f.UserMove("bj_stand");
    f.Stage(3);
    f.Stage(4);
    TableReply finished = f.Act("get_game_status", {{"game_id", std::to_string(game)}, {"direct", "1"}});
    ASSERT_TRUE(finished.suc);
    EXPECT_EQ(4, finished.body["stage"].asInt());
    EXPECT_EQ(3u, finished.body["dealer"]["hand"][0]["cards"].size());
    // An id the table does not know is a mismatch and not an empty status.
    EXPECT_EQ(TableEmulator::kErrGameMismatch, f.Act("get_game_status", {{"game_id", "12"}}).errCode);
    // Statistics are always taken.
    EXPECT_TRUE(f.emulator.Handle("user", "update_user_stats", "user-token", {{"stats_list", "[]"}}).suc);
}

} // namespace

namespace {

TEST(TableEmulatorInvitation, AnInvitationOnlyTableTakesOnlyInvitedPlayers)
{
    TableFixture f;
    std::set<long long> invited;
    // The lambda refers to `invited` and does not copy it, so the insert below takes effect
    // without setting the rule again. The set must be alive whenever someone joins.
    f.emulator.SetInvitationOnly(f.table, [&invited](long long pid) { return invited.count(pid) > 0; });
    TableReply refused = f.Act("join_game", {{"seat", "2"}}, "other-token");
    EXPECT_FALSE(refused.suc);
    EXPECT_EQ(refused.errMsg, "invitation required");
    invited.insert(f.other);
    TableReply joined = f.Act("join_game", {{"seat", "2"}}, "other-token");
    EXPECT_TRUE(joined.suc) << joined.errMsg;
}

// A friends-only or private table seats its opener, the opener's friends and invited players; the
// server refuses anyone else, whatever the client decided.
TEST(TableEmulatorInvitation, FriendsOnlyAndPrivateTablesRefuseStrangers)
{
    struct Case
    {
        const char* name;
        int mode;
        // The two friend flags are opposite directions of one friendship, the other user listing
        // the opener or the opener listing him. Either is enough to be let in.
        bool otherIsFriend, userListsOther, otherInvited;
        bool joins;
        const char* refusal;
    } cases[] = {
        {"a stranger at a friends-only table", 1, false, false, false, false, "friends only"},
        {"a friend at a friends-only table", 1, true, false, false, true, ""},
        {"the opener's listed friend", 1, false, true, false, true, ""},
        {"a stranger at a private table", 2, false, false, false, false, "private table"},
        {"an invited player at a private table", 2, false, false, true, true, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TableFixture f;
        // A table id of 0 together with a mode other than 0 opens a new table for the sender, who
        // becomes the one whose friends count.
        TableReply opened = f.emulator.Handle(
            "game", "get_table", "user-token",
            {{"gamble_id", "2"}, {"room_id", "3"}, {"table_id", "0"}, {"t_mode", std::to_string(c.mode)}});
        ASSERT_TRUE(opened.suc) << opened.errMsg;
        const long long table = opened.body["table_id"].asInt64();
        EXPECT_NE(table, f.table) << "an own table, not the open one";
        EXPECT_EQ(opened.body["t_mode"].asInt(), c.mode);
        // Sets for each player his friends and the tables he is invited to. The empty sets are
        // spelled out because both branches of a conditional need a type, which a bare {} does not
        // have.
        f.emulator.SetSocial(f.user, c.userListsOther ? std::set<long long>{f.other} : std::set<long long>{}, {});
        f.emulator.SetSocial(f.other, c.otherIsFriend ? std::set<long long>{f.user} : std::set<long long>{},
                             c.otherInvited ? std::set<long long>{table} : std::set<long long>{});
        // The visitor sends mode 0. The table's own mode has to decide, or a client could enter by
        // asking for an open table.
        const testserver::TableFields at = {
            {"gamble_id", "2"}, {"room_id", "3"}, {"table_id", std::to_string(table)}, {"t_mode", "0"}};
        TableReply asked = f.emulator.Handle("game", "get_table", "other-token", at);
        TableReply joined = f.emulator.Handle("game", "join_game", "other-token", at);
        // Looking up the table and joining it are checked separately and must agree, since a
        // client may send the join without asking first.
        EXPECT_EQ(asked.suc, c.joins) << asked.errMsg;
        EXPECT_EQ(joined.suc, c.joins) << joined.errMsg;
        if (!c.joins)
        {
            EXPECT_EQ(asked.errMsg, c.refusal);
            EXPECT_EQ(joined.errMsg, c.refusal);
        }
        // A table the server picks itself is never one of these.
        TableReply any = f.emulator.Handle("game", "get_table", "other-token",
                                           {{"gamble_id", "2"}, {"room_id", "3"}, {"table_id", "0"}});
        ASSERT_TRUE(any.suc);
        if (!c.joins)
        {
            EXPECT_NE(any.body["table_id"].asInt64(), table);
        }
    }
}

} // namespace

namespace {

// Puts the emulator's trace into a failure message, one entry per line.
std::string Lines(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& l : lines)
        out += l + "\n";
    return out;
}

// The flags build on each other: `leavesBeforeDeal` and `joinsElsewhere` are meant for rows in
// which `leaves` is set.
struct GoneWithAStakeCase
{
    const char* what;
    bool leaves;            // the player's leave reaches the table (as the next launch sends it)
    bool leavesBeforeDeal;  // ... before the hand is dealt
    bool joinsElsewhere;    // then sits down at another table while the hand runs on
};

// A player who goes away with a stake on the table: the table deals at its planned start without
// anyone's start_game, stands the gone player, plays the hand out on its own time-outs and keeps
// his result for a claim; a leave before the deal gets the stake back.
TEST(TableEmulatorGone, AStakeIsSettledOrReturnedWhateverTheClientDoes)
{
    const GoneWithAStakeCase cases[] = {
        {"killed after the bet", false, false, false},
        {"left before the deal", true, true, false},
        {"left after the deal", true, false, false},
        {"left after the deal, seated elsewhere", true, false, true},
    };
    for (const GoneWithAStakeCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        TableFixture f;
        // Scripted by hand because the test joins and bets itself and does not use
        // DealScriptedHand.
        f.emulator.ScriptDeck(f.table, ScriptedHand());
        ASSERT_TRUE(f.Join().suc);
        const long long game = f.emulator.GetGameId(f.table);
        // Read before the bet, so a returned stake must restore exactly this amount and a played
        // one leaves 500 less.
        const long long before = f.emulator.GetChips(f.user);
        ASSERT_TRUE(f.Bet(500).suc);
        // The client goes silent from here on. The requests below do not need the socket, as they
        // are sent separately.
        f.emulator.DisconnectSocket(f.connection);
        const testserver::TableFields leave = {{"pid", std::to_string(f.user)}, {"game_id", std::to_string(game)}};
        if (c.leavesBeforeDeal)
        {
            ASSERT_TRUE(f.Act("leave_game", leave).suc);
            EXPECT_EQ(before, f.emulator.GetChips(f.user)) << "the stake is back";
        }
        // Nobody sends start_game: the table deals on its own once the start and a grace are past.
        for (int second = 0; second < 10 && f.emulator.GetStage(f.table) == 0; ++second)
        {
            // The start is planned five seconds after the bet, so ten steps leave room for the
            // grace. The bots' bets keep the hand going even if the user has left.
            f.clock.Advance(1);
            f.emulator.Expire();
        }
        ASSERT_NE(0, f.emulator.GetStage(f.table)) << Lines(f.emulator.Trace());
        if (c.leaves && !c.leavesBeforeDeal)
        {
            ASSERT_TRUE(f.Act("leave_game", leave).suc);
        }
        if (c.joinsElsewhere)
        {
            // Sitting down somewhere else must not cancel or move the stake that is still being
            // played at the first table.
            const long long elsewhere = f.emulator.OpenTable(3);
            ASSERT_TRUE(f.emulator.Handle("game", "join_game", "user-token",
                                          {{"gamble_id", "2"}, {"room_id", "3"}, {"table_id", std::to_string(elsewhere)}})
                            .suc);
        }
        // Steps second by second so that every time-out of the hand gets its turn, and gives up
        // after 120 so that a stuck table fails instead of looping forever.
        for (int second = 0; second < 120 && f.emulator.GetGameId(f.table) == game; ++second)
        {
            f.clock.Advance(1);
            f.emulator.Expire();
        }
        ASSERT_NE(game, f.emulator.GetGameId(f.table)) << "the hand was played out";
        const std::string result = "result pid=" + std::to_string(f.user) + " game=" + std::to_string(game);
        const std::vector<std::string> trace = f.emulator.Trace();
        // `rfind(result, 0) == 0` tests for a line that starts with the text; whatever the trace
        // adds behind the game id is ignored.
        const bool kept = std::any_of(trace.begin(), trace.end(),
                                      [&](const std::string& l) { return l.rfind(result, 0) == 0; });
        EXPECT_EQ(!c.leavesBeforeDeal, kept) << Lines(trace);
        TableReply status = f.Act("get_game_status", {{"game_id", std::to_string(game)}, {"direct", "1"}});
        ASSERT_TRUE(status.suc);
        EXPECT_EQ(4, status.body["stage"].asInt());
        // Three outcomes are kept apart: -1 if the player is not listed at all, 0 if he is listed
        // without a hand, and otherwise his bet. Both expected values, 0 and 500, therefore demand
        // that he is listed.
        long long listedBet = -1;
        for (const Json::Value& p : status.body["left_player_list"])
            if (p["pid"].asInt64() == f.user)
                listedBet = p["hand"].empty() ? 0 : p["hand"][0]["bet"].asInt64();
        EXPECT_EQ(c.leavesBeforeDeal ? 0 : 500, listedBet) << "as the next launch reads it";
        if (!c.leavesBeforeDeal)
        {
            // Played and kept for its claim: nothing is paid before it is claimed.
            EXPECT_EQ(before - 500, f.emulator.GetChips(f.user));
        }
    }
}

} // namespace

#include "testserver/FaultPlan.h"

namespace {

// The expected reading of one switch: a kind, then optionally a target after ":", a count after
// "*" and a period in seconds after "@". A count of -1 sets no limit and a period of 0 means no
// repetition.
struct FaultSpecCase
{
    const char* spec;
    bool reads;
    const char* kind;
    const char* target;
    int count, every;
};

// The server program's --fault switches: what reads, and a table fault that acts once, then again
// at its rate by the table's clock.
TEST(TableEmulatorFaultPlan, SwitchesReadAndTheTablesFaultsActOnTheirClock)
{
    // Without "*" or "@" a fault acts once. With a period and no count it repeats without limit,
    // as "drop@3" shows; a count of 0 is not accepted.
    const FaultSpecCase cases[] = {
        {"http-500:user/client_info", true, "http-500", "user/client_info", 1, 0},
        {"non-json:game/start_game*2", true, "non-json", "game/start_game", 2, 0},
        {"drop@3", true, "drop", "", -1, 3},
        {"txn-drop@10", true, "txn-drop", "", -1, 10},
        {"refuse:bj_set_bet", true, "refuse", "bj_set_bet", 1, 0},
        {"failure:?client_info", true, "failure", "?client_info", 1, 0},
        {"salt:user/login?user_info*3", true, "salt", "user/login?user_info", 3, 0},
        {"drop:gpayment/verify", true, "drop", "gpayment/verify", 1, 0},
        {"salt:gpayment/verify", false, "", "", 0, 0}, // the payment requests have no session
        {"failure:client_info", false, "", "", 0, 0},  // neither a command nor ?query
        {"failure:user/login?", false, "", "", 0, 0},
        {"failure:?", false, "", "", 0, 0},
        {"refuse", false, "", "", 0, 0},
        {"http-200", false, "", "", 0, 0},
        {"txn-drop*0", false, "", "", 0, 0},
        {"flood", false, "", "", 0, 0},
    };
    for (const FaultSpecCase& c : cases)
    {
        SCOPED_TRACE(c.spec);
        testserver::FaultPlan plan;
        std::string error;
        ASSERT_EQ(c.reads, plan.Add(c.spec, error)) << error;
        if (!c.reads)
        {
            EXPECT_FALSE(error.empty());
            // A switch that did not read has added no fault, so there is nothing to compare, and
            // back() on an empty list would be undefined.
            continue;
        }
        const testserver::FaultPlan::Fault& f = plan.Faults().back();
        EXPECT_EQ(c.kind, f.kind);
        EXPECT_EQ(c.target, f.target);
        EXPECT_EQ(c.count, f.count);
        EXPECT_EQ(c.every, f.every);
    }

    // Every 10 s of the table's clock one game transaction is lost: the first at once.
    TableFixture f;
    testserver::FaultPlan plan;
    std::string error;
    ASSERT_TRUE(plan.Add("txn-drop@10", error)) << error;
    // Counts the losses recorded in the emulator's trace, which tells a dropped transaction from
    // one that was simply not pushed.
    auto drops = [&] {
        int n = 0;
        for (const std::string& line : f.emulator.Trace())
            n += line.rfind("drop gtid=", 0) == 0 ? 1 : 0;
        return n;
    };
    f.DealScriptedHand();
    const long long start = f.clock.Now();
    // A tick arms the fault; the loss happens with the next game transaction, here the hit. The
    // time is passed in, so the fixture's own clock can stand still.
    plan.Tick(f.emulator, start);
    const TableReply hit = f.UserMove("bj_hit");
    ASSERT_TRUE(hit.suc);
    EXPECT_EQ(1, drops());
    plan.Tick(f.emulator, start + 5);
    ASSERT_TRUE(f.UserMove("bj_stand", 0, hit.body["gtid"].asInt64()).suc); // its hit's frame was lost
    EXPECT_EQ(1, drops()) << "not due again before 10 s";
    // Ten seconds after the first loss the fault is due again, and it strikes one of the
    // transactions pushed by the dealer's stage.
    plan.Tick(f.emulator, start + 10);
    ASSERT_TRUE(f.Stage(3).suc);
    EXPECT_EQ(2, drops());
}

// `refused` counts refusals among five equal requests, so it also shows that the requests after
// them succeed again.
struct PlannedRefusal
{
    const char* spec;
    int refused; // of five status queries in a row
    int code;
};

// A refusal names its command as the HTTP faults do or by its action alone, and refuses as many
// requests as its count says.
TEST(TableEmulatorFaultPlan, ARefusalTakesItsCommandEitherWayAndRefusesItsCount)
{
    // The name with "game/" in front and the bare action have the same effect. No count means one
    // refusal, "*3" means three, and "*-1" refuses all five.
    const PlannedRefusal cases[] = {
        {"refuse:get_game_status", 1, testserver::TableEmulator::kErrRefused},
        {"refuse:game/get_game_status", 1, testserver::TableEmulator::kErrRefused},
        {"refuse:game/get_game_status*3", 3, testserver::TableEmulator::kErrRefused},
        {"refuse:get_game_status*-1", 5, testserver::TableEmulator::kErrRefused},
        {"out-of-sync:game/get_game_status*2", 2, testserver::TableEmulator::kErrOutOfSync},
    };
    for (const PlannedRefusal& c : cases)
    {
        SCOPED_TRACE(c.spec);
        TableFixture f;
        testserver::FaultPlan plan;
        std::string error;
        ASSERT_TRUE(plan.Add(c.spec, error)) << error;
        // One tick hands the whole count to the emulator; the loop below does not tick again.
        plan.Tick(f.emulator, f.clock.Now());
        int refused = 0;
        for (int i = 0; i < 5; ++i)
        {
            const TableReply reply = f.Act("get_game_status", {});
            if (reply.suc)
                continue;
            ++refused;
            // The kind of the fault selects the code, so "out-of-sync" must not come back as a
            // plain refusal.
            EXPECT_EQ(c.code, reply.errCode);
        }
        EXPECT_EQ(c.refused, refused);
    }
}

} // namespace
