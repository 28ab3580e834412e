// The table's requests: the exact form fields each move sends, and what their replies give back.
#include "blackjack/server/CBJGameActionServerData.h"
#include "blackjack/transaction/model/CBJGameStatus.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <functional>
#include <map>
#include <string>

using namespace blackjack;
using server::CBJGameActionServerData;
// Form fields by name. Comparing two whole maps finds missing and surplus fields as well as wrong
// values, whatever order they were written in.
typedef std::map<std::string, std::string> Fields;

namespace {

// What the envelope puts on the wire: every member as a form field, integers in decimal.
Fields FormFields(const Json::Value& request)
{
    Fields fields;
    for (const std::string& name : request.getMemberNames())
    {
        const Json::Value& v = request[name];
        // Text is taken as it is and integers become decimal text, so 4 and "4" compare as the
        // same field. Any other type falls back to its JSON text.
        fields[name] = v.isString() ? v.asString() : v.isInt64() ? std::to_string(v.asInt64()) : v.toStyledString();
    }
    return fields;
}

// A table whose ids and sequence numbers are all different, so a field filled from the wrong
// source shows up at once. Numbers 4, 6000000000, 9 and 11 belong to the table, the own player,
// the virtual player and a third player. No player objects are added, as numbers are kept by id
// even without them. Every call builds a new state.
Poco::SharedPtr<storage::CBJGameInfo> State()
{
    Poco::SharedPtr<storage::CBJGameInfo> state(new storage::CBJGameInfo());
    state->SetRoomId(3);
    state->SetTableId(7001);
    state->SetGameId(5000000001LL);
    state->SetCurrentPlayerId(90000000001LL);
    state->SetVirtualPlayerId(90000000002LL);
    state->SetPlayerSN(0, 4);
    state->SetPlayerSN(90000000001LL, 6000000000LL); // beyond 32 bits: sent whole
    state->SetPlayerSN(90000000002LL, 9);
    state->SetPlayerSN(90000000003LL, 11);
    return state;
}

// Holds a function and not a finished request, so each request is built inside its own test.
struct GoldenCase
{
    const char* name;
    std::function<Poco::SharedPtr<CBJGameActionServerData>()> build;
    Fields expected;
};

class GoldenFields : public ::testing::TestWithParam<GoldenCase>
{
};

// Compares the complete set of fields, so adding a field to a move fails here until the expected
// table is changed with it.
TEST_P(GoldenFields, OfEveryMove)
{
    const GoldenCase& c = GetParam();
    Json::Value request;
    c.build()->PopulateRequest(request);
    EXPECT_EQ(c.expected, FormFields(request));
}

// The fields common to all moves at a table. The gamble_id of 2 is not set in State but comes from
// the default of the game info.
const Fields kBase = {{"controller", "game"}, {"action", "perform_act"}, {"gamble_id", "2"},
                      {"game_id", "5000000001"}, {"room_id", "3"}, {"table_id", "7001"}};

// Lays the given fields over the common ones. On a clash the given field wins.
Fields With(Fields extra)
{
    Fields f = kBase;
    for (auto& e : extra)
        f[e.first] = e.second;
    return f;
}

// Id and sequence number always go together: the number sent must be the one stored for the player
// who acts.
const Fields kOwn = {{"pid", "90000000001"}, {"sn", "6000000000"}};
const Fields kVirtual = {{"pid", "90000000002"}, {"sn", "9"}};

// For moves of the own player. The id and number are written last and replace any given in extra.
Fields Own(Fields extra)
{
    for (auto& e : kOwn)
        extra[e.first] = e.second;
    return With(extra);
}

// The last argument of most builders chooses the virtual player, which changes pid and sn
// together. NextStage belongs to the table, so it carries number 4 and no pid. Bets and insurance
// name no hand, while hit, stand, double and split do.
INSTANTIATE_TEST_SUITE_P(
    Moves, GoldenFields,
    ::testing::Values(
        GoldenCase{"NextStage", [] { return CBJGameActionServerData::CreateActionNextStage(State(), 2); },
                   With({{"action_type", "bj_next_stage"}, {"stage", "2"}, {"sn", "4"}})},
        GoldenCase{"SetBet", [] { return CBJGameActionServerData::CreateActionSetBet(State(), 500, false); },
                   Own({{"action_type", "bj_set_bet"}, {"bet_amount", "500"}})},
        GoldenCase{"SetBetBeyond32Bits",
                   [] { return CBJGameActionServerData::CreateActionSetBet(State(), 5000000000LL, false); },
                   Own({{"action_type", "bj_set_bet"}, {"bet_amount", "5000000000"}})},
        GoldenCase{"Hit", [] { return CBJGameActionServerData::CreateActionHit(State(), 0, false); },
                   Own({{"action_type", "bj_hit"}, {"hand", "0"}})},
        GoldenCase{"VirtualHitOfHand1", [] { return CBJGameActionServerData::CreateActionHit(State(), 1, true); },
                   With({{"action_type", "bj_hit"}, {"hand", "1"}, {"pid", "90000000002"}, {"sn", "9"}})},
        GoldenCase{"Stand", [] { return CBJGameActionServerData::CreateActionStand(State(), 2, false); },
                   Own({{"action_type", "bj_stand"}, {"hand", "2"}})},
        GoldenCase{"Double", [] { return CBJGameActionServerData::CreateActionDouble(State(), 0, false); },
                   Own({{"action_type", "bj_double"}, {"hand", "0"}})},
        GoldenCase{"Split", [] { return CBJGameActionServerData::CreateActionSplit(State(), 0, true); },
                   With({{"action_type", "bj_split"}, {"hand", "0"}, {"pid", "90000000002"}, {"sn", "9"}})},
        GoldenCase{"InsureYes", [] { return CBJGameActionServerData::CreateActionInsurance(State(), true, false); },
                   Own({{"action_type", "bj_insure"}, {"cfm_insure", "1"}})},
        GoldenCase{"InsureNo", [] { return CBJGameActionServerData::CreateActionInsurance(State(), false, true); },
                   With({{"action_type", "bj_insure"}, {"cfm_insure", "0"}, {"pid", "90000000002"}, {"sn", "9"}})},
        GoldenCase{"IdleStand",
                   [] {
                       // Reports another player as idle, so pid and sn are those of the idle
                       // player, 90000000003 and 11, and not of the one who sends it. The move to
                       // be made in that player's place goes into further_act.
                       return CBJGameActionServerData::CreateActionINotifyPlayerIdle(
                           State(), 90000000003LL, storage::EBJActionType_Stand, false);
                   },
                   With({{"action_type", "bj_player_idle"}, {"further_act", "bj_stand"}, {"pid", "90000000003"},
                         {"sn", "11"}})},
        GoldenCase{"IdleInsureDeclined",
                   [] {
                       // An idle player who is asked about insurance always declines it, hence
                       // cfm_insure 0 in addition to the action.
                       return CBJGameActionServerData::CreateActionINotifyPlayerIdle(
                           State(), 90000000003LL, storage::EBJActionType_Insure, false);
                   },
                   With({{"action_type", "bj_player_idle"}, {"further_act", "bj_insure"}, {"cfm_insure", "0"},
                         {"pid", "90000000003"}, {"sn", "11"}})},
        GoldenCase{"IdleLeaveSkipsTheCheck",
                   [] {
                       // Only the forced leave carries skip_check. The idle stand and insurance
                       // rows must not contain it.
                       return CBJGameActionServerData::CreateActionINotifyPlayerIdle(
                           State(), 90000000003LL, storage::EBJActionType_Leave, false);
                   },
                   With({{"action_type", "bj_player_idle"}, {"further_act", "bj_leave"}, {"skip_check", "1"},
                         {"pid", "90000000003"}, {"sn", "11"}})},
        GoldenCase{"NoTableNoHandNoSn",
                   [] {
                       // Shows which fields may drop out. Without a room and table their ids are
                       // not sent, and a hand of -1 is left out too. The game id is sent even as
                       // 0, and pid is -1, the default for no current player.
                       Poco::SharedPtr<storage::CBJGameInfo> empty(new storage::CBJGameInfo());
                       auto d = CBJGameActionServerData::CreateActionStand(empty, -1, false);
                       // A number of -1 keeps the sn field out of the request.
                       d->SetSnForCheck(-1);
                       return d;
                   },
                   Fields{{"controller", "game"}, {"action", "perform_act"}, {"action_type", "bj_stand"},
                          {"gamble_id", "2"}, {"game_id", "0"}, {"pid", "-1"}}},
        GoldenCase{"BetThatIsNoNumberSendsZero",
                   [] {
                       auto d = CBJGameActionServerData::CreateActionSetBet(State(), 1, false);
                       // The bet is held as text until the request is filled. Text that is no
                       // number goes out as 0 and does not stop the request.
                       d->SetInputParam1("lots");
                       return d;
                   },
                   Own({{"action_type", "bj_set_bet"}, {"bet_amount", "0"}})}),
    [](const ::testing::TestParamInfo<GoldenCase>& info) { return std::string(info.param.name); });

// A copied request must send exactly what its source sends, so it can stand in for it when sent
// again.
TEST(GameRequest, CopyKeepsTheRequestAndResetClearsTheReply)
{
    auto bet = CBJGameActionServerData::CreateActionSetBet(State(), 700, false);
    CBJGameActionServerData copy(*bet);
    Json::Value a, b;
    bet->PopulateRequest(a);
    copy.PopulateRequest(b);
    EXPECT_EQ(FormFields(a), FormFields(b));

    auto leave = CBJGameActionServerData::CreateActionINotifyPlayerIdle(State(), 5, storage::EBJActionType_Leave, false);
    // Clearing the reply also drops skip_check, so a forced leave that is sent again after a reset
    // no longer carries it.
    leave->ResetResponseData();
    Json::Value resent;
    leave->PopulateRequest(resent);
    EXPECT_FALSE(resent.isMember("skip_check"));
}

// Success and failure replies go through separate methods and fill different fields. The
// transaction id comes as text here and must still be read as a 64-bit number.
TEST(GameRequest, ReplyAndErrorReplyAreBothRead)
{
    auto hit = CBJGameActionServerData::CreateActionHit(State(), 0, false);
    Json::Value reply;
    Json::Reader().parse(R"({"suc":1,"gtid":"6000000001","hand":[{"cards":[10,6,4],"bet":500}]})", reply);
    ASSERT_TRUE(hit->ProcessResponse(reply));
    EXPECT_EQ(6000000001LL, hit->GetTransId());
    ASSERT_EQ(1u, hit->GetCardList().size());
    // 10 + 6 + 4 = 20, which shows that a hand read from a reply has its totals worked out and not
    // just its cards stored.
    EXPECT_EQ(20, hit->GetCardList()[0]->GetSecondCombinationValue());

    auto stale = CBJGameActionServerData::CreateActionHit(State(), 0, false);
    Json::Value error;
    Json::Reader().parse(R"({"suc":0,"err_code":20000,"sn":12,"cur_sn":14,"out_of_sync":true})", error);
    // A refused move brings back the number that was sent, 12, and the one the server has reached,
    // 14, along with the flag that the client is out of step. Reading this succeeds even though
    // the move itself failed.
    ASSERT_TRUE(stale->ProcessErrorResponse(error));
    EXPECT_EQ(12, stale->GetSnPassed());
    EXPECT_EQ(14, stale->GetCurrentSn());
    EXPECT_TRUE(stale->GetOutOfSync());

    Json::Value bad;
    Json::Reader().parse(R"({"gtid":"soon"})", bad);
    // An id that cannot be read as a number makes the whole reply fail.
    EXPECT_FALSE(CBJGameActionServerData::CreateActionHit(State(), 0, false)->ProcessResponse(bad));
    EXPECT_EQ("", CBJGameActionServerData::EActionTypeToString(storage::EBJActionType_None));
}

TEST(GameStatusRequest, GoldenFields)
{
    transaction::CBJGameStatus status(3, 7001, 5000000001LL, false);
    Json::Value request;
    status.PopulateRequest(request);
    // The extra parentheses keep the commas inside the braces from being taken as separate macro
    // arguments. The false given to the constructor arrives as "0".
    EXPECT_EQ((Fields{{"controller", "game"}, {"action", "get_game_status"}, {"gamble_id", "2"}, {"room_id", "3"},
                      {"table_id", "7001"}, {"game_id", "5000000001"}, {"direct", "0"}}),
              FormFields(request));
}

// One status reply with the seats, player positions and stage it must give. These are checked only
// if ok is true.
struct StatusCase
{
    const char* name;
    const char* json;
    bool ok;
    std::vector<long long> seats;
    std::map<long long, int> positions; // player id -> position after reading
    int stage;
};

class GameStatusFromJson : public ::testing::TestWithParam<StatusCase>
{
};

TEST_P(GameStatusFromJson, Reads)
{
    const StatusCase& c = GetParam();
    Json::Value json;
    ASSERT_TRUE(Json::Reader().parse(c.json, json));
    transaction::CBJGameStatus status;
    EXPECT_EQ(c.ok, status.ProcessResponse(json));
    if (!c.ok)
        return;
    EXPECT_EQ(c.seats, status.GetSeatOrderList());
    EXPECT_EQ(c.stage, status.GetGameStage());
    auto players = status.GetPlayerList();
    // With equal sizes and every expected id found below, no unexpected player can go unnoticed.
    ASSERT_EQ(c.positions.size(), players.size());
    for (const auto& p : c.positions)
    {
        // Checked before the lookup with brackets, because that would insert a null player for a
        // missing id and the next line would call through it.
        ASSERT_TRUE(players.count(p.first)) << p.first;
        EXPECT_EQ(p.second, players[p.first]->GetPosition()) << p.first;
    }
}

// In the first row the five seat entries become {0, 12, 0, 9}. Player 9 has no seat of its own and
// gets index 3 of that result, not 4 as in the raw text. Player 12 keeps its given seat 0 although
// it stands at index 1, and 30, which is in no seat, gets -1. If an id occurs twice, the later
// entry wins. One unreadable player or dealer fails the whole status.
INSTANTIATE_TEST_SUITE_P(
    Json, GameStatusFromJson,
    ::testing::Values(
        StatusCase{"SeatsFromTheOrder",
                   R"({"seat_order":[null,12,-4,"x",9],"stage":2,"player_list":[{"pid":9},{"pid":12,"seat":0},{"pid":30}]})",
                   true, {0, 12, 0, 9}, {{9, 3}, {12, 0}, {30, -1}}, 2},
        StatusCase{"LaterPlayerReplacesEarlier", R"({"player_list":[{"pid":9,"seat":1},{"pid":9,"seat":4}]})", true, {},
                   {{9, 4}}, 0},
        StatusCase{"BadPlayerFailsTheStatus", R"({"player_list":[{"pid":"nine"}]})", false, {}, {}, 0},
        StatusCase{"BadDealerFailsTheStatus", R"({"dealer":{"hand":[{"cards":["x"]}]}})", false, {}, {}, 0}),
    [](const ::testing::TestParamInfo<StatusCase>& info) { return std::string(info.param.name); });

// Players who left come in a list of their own and do not need a mark in the JSON: being in that
// list is enough to set them as left and no longer playing.
TEST(GameStatus, LeftPlayersDealerAndTimes)
{
    Json::Value json;
    Json::Reader().parse(R"({"dealer":{"hand":[{"cards":[0,14]}]},"left_player_list":[{"pid":4,"seat":1}],
                             "last_act_pid":"90000000001","last_act_ts":86400})",
                         json);
    transaction::CBJGameStatus status;
    ASSERT_TRUE(status.ProcessResponse(json));
    ASSERT_TRUE(status.GetDealer());
    EXPECT_EQ(2, status.GetDealer()->GetCards(0)->GetSizeOfDeck());
    ASSERT_EQ(1u, status.GetLeftPlayerList().size());
    EXPECT_TRUE(status.GetLeftPlayerList()[4]->GetIsLeft());
    EXPECT_FALSE(status.GetLeftPlayerList()[4]->IsPlaying());
    EXPECT_EQ(90000000001LL, status.GetLastActionPlayerId());
    // The time is in seconds since 1970, so 86400 is exactly one day later, 2 January.
    EXPECT_EQ(2, status.GetLastActionTime().day());
    EXPECT_TRUE(status.GetIsDirectResponse());
}

} // namespace

#include "blackjack/storage/CBJGameActionUpdateUserStats.h"

namespace {

// The statistics travel as one text field that itself holds a JSON list, so the test parses the
// request's field a second time. The order of the entries is part of what is checked.
TEST(UserStats, StatsListIsStyledTextInOrder)
{
    struct Case
    {
        std::vector<int> patterns;
        size_t entries;
    };
    // A pattern list that is empty or holds only -1 adds nothing to the seven fixed entries. Real
    // patterns add a single eighth entry, however many there are: two of them still make 8.
    const Case cases[] = {{{-1}, 7}, {{}, 7}, {{2004, 2001}, 8}};
    for (const Case& c : cases)
    {
        blackjack::storage::CBJGameActionUpdateUserStats stats(3, 1, 2, 1, 0, 6000000000LL, 5000000000LL, c.patterns);
        Json::Value request;
        stats.PopulateRequest(request);
        EXPECT_EQ("user", request["controller"].asString());
        EXPECT_EQ("update_user_stats", request["action"].asString());
        const std::string text = request["stats_list"].asString();
        // Styled JSON text ends with a newline, and the field must keep it as part of the exact
        // text sent.
        EXPECT_EQ('\n', text.back());
        Json::Value list;
        ASSERT_TRUE(Json::Reader().parse(text, list));
        ASSERT_EQ(c.entries, list.size());
        const char* order[] = {"bj_play", "bj_bj", "bj_win", "bj_lose", "bj_push", "bj_win_chip",
                               "bj_win_biggest_chip"};
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(order[i], list[i]["type"].asString());
        // Entry 5 is bj_win_chip, and its value lies beyond 32 bits, so it has to pass through the
        // text without being cut.
        EXPECT_EQ(6000000000LL, list[5]["value"].asInt64());
        if (c.entries == 8)
        {
            EXPECT_EQ("bj_win_patt", list[7]["type"].asString());
            // The patterns stay in the order given and are not sorted, so 2004 comes before 2001.
            EXPECT_EQ(2004, list[7]["value"][0].asInt());
            EXPECT_EQ(2001, list[7]["value"][1].asInt());
        }
        Json::Value reply;
        // The reply is a null JSON value, and that still counts as success, since nothing is
        // required from it.
        EXPECT_TRUE(stats.ProcessResponse(reply));
    }
}

} // namespace
