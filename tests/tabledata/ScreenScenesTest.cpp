// The server's set-ups for the screens' stretches of the main job: the next hand dealt to bring a
// split, the insurance question, the dealer's natural or a loss, and the experience that makes the
// next claim a level-up.
#include "TableFixture.h"

#include "testserver/TableRules.h"
#include "testserver/screens/ScreenScenes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace tabletest;
using testserver::TableReply;
using testserver::TableRules::Rank;

namespace {

std::vector<int> Ranks(const Json::Value& cards)
{
    std::vector<int> ranks;
    for (const Json::Value& c : cards)
        ranks.push_back(Rank(c.asInt()));
    return ranks;
}

// Joined after the two bots, the deal scripted, bet and dealt.
void Deal(TableFixture& f, const std::string& kind)
{
    ASSERT_TRUE(f.Join().suc);
    std::string error;
    ASSERT_TRUE(testserver::ScriptNextDeal(f.emulator, f.user, kind, error)) << error;
    ASSERT_TRUE(f.Bet(500).suc);
    f.clock.Advance(5);
    f.Act("start_game", {{"game_id", std::to_string(f.emulator.GetGameId(f.table))}});
}

TEST(ScreenScenes, ASplitDealGivesTheUserEightsAfterTheBotsStoodAndEachSplitHandStands)
{
    TableFixture f;
    Deal(f, "split");
    ASSERT_EQ(2, f.emulator.GetStage(f.table)) << "no insurance question before an up card of 7";
    ASSERT_EQ(f.user, f.emulator.GetTurnPid(f.table)) << "the bots stand on 18, so the user is to play";
    const TableReply split = f.UserMove("bj_split");
    ASSERT_TRUE(split.suc) << split.errMsg;
    ASSERT_EQ(2u, split.body["hand"].size()) << split.body.toStyledString();
    EXPECT_EQ((std::vector<int>{8, 10}), Ranks(split.body["hand"][0]["cards"]));
    EXPECT_EQ((std::vector<int>{8, 9}), Ranks(split.body["hand"][1]["cards"]));
}

TEST(ScreenScenes, APlayerSeatedWithoutABetTakesNoneOfTheScriptedCards)
{
    TableFixture f;
    ASSERT_TRUE(f.Act("join_game", {}, "other-token").suc);
    Deal(f, "split");
    ASSERT_EQ(f.user, f.emulator.GetTurnPid(f.table));
    const TableReply split = f.UserMove("bj_split");
    ASSERT_TRUE(split.suc) << "the user was not dealt the pair: " << split.errMsg;
}

TEST(ScreenScenes, AnInsuranceDealShowsAnAceUpWithoutADealerNatural)
{
    TableFixture f;
    Deal(f, "insurance");
    EXPECT_EQ(1, f.emulator.GetStage(f.table)) << "the insurance question";
}

// The user's first hand as the table's status has it, as ranks.
std::vector<int> OwnRanks(TableFixture& f)
{
    const Json::Value snapshot = f.emulator.Snapshot();
    for (const Json::Value& table : snapshot["tables"])
        for (const Json::Value& player : table["player_list"])
            if (player["pid"].asInt64() == f.user)
                return Ranks(player["hand"][0]["cards"]);
    return {};
}

TEST(ScreenScenes, SplitAcesDrawAKingAndAQueen)
{
    TableFixture f;
    Deal(f, "aces");
    ASSERT_EQ(f.user, f.emulator.GetTurnPid(f.table)) << "no insurance question before an up card of 7";
    EXPECT_EQ((std::vector<int>{1, 1}), OwnRanks(f));
    const TableReply split = f.UserMove("bj_split");
    ASSERT_TRUE(split.suc) << split.errMsg;
    ASSERT_EQ(2u, split.body["hand"].size()) << split.body.toStyledString();
    EXPECT_EQ((std::vector<int>{1, 13}), Ranks(split.body["hand"][0]["cards"]));
    EXPECT_EQ((std::vector<int>{1, 12}), Ranks(split.body["hand"][1]["cards"]));
}

TEST(ScreenScenes, ADealerNaturalDealEndsTheHandOnceTheInsuranceIsAnswered)
{
    // 19 is insured by the main job's player, 17 declined; either loses to the natural, and the
    // insurance stake (half of 500) comes back with two to one.
    struct Case
    {
        const char* kind;
        std::vector<int> own;
        bool insure;
        const char* claim;
    } cases[] = {
        {"dealer-natural-19", {10, 9}, true, "750"},
        {"dealer-natural-17", {10, 7}, false, "0"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind);
        TableFixture f;
        const long long game = f.emulator.GetGameId(f.table);
        Deal(f, c.kind);
        ASSERT_EQ(1, f.emulator.GetStage(f.table)) << "the insurance question";
        EXPECT_EQ(c.own, OwnRanks(f));
        ASSERT_TRUE(f.Move("bj_insure", {{"pid", std::to_string(f.user)}, {"cfm_insure", c.insure ? "1" : "0"},
                                         {"sn", std::to_string(f.SnFromStream(f.user))}})
                        .suc);
        ASSERT_TRUE(f.Stage(2).suc);
        EXPECT_EQ(3, f.emulator.GetStage(f.table)) << "the dealer's natural: no turns";
        const TableReply claim = f.Act("claim_reward", {{"game_id", std::to_string(game)},
                                                        {"pid", std::to_string(f.user)},
                                                        {"chip", c.claim},
                                                        {"exp", "1"},
                                                        {"win", "0"}});
        EXPECT_TRUE(claim.suc) << claim.errMsg;
    }
}

TEST(ScreenScenes, ALosingDealGivesTheUser17AgainstATenUpWithoutTheInsuranceQuestion)
{
    TableFixture f;
    Deal(f, "lose");
    ASSERT_EQ(2, f.emulator.GetStage(f.table)) << "no insurance question below a 10 up";
    ASSERT_EQ(f.user, f.emulator.GetTurnPid(f.table));
    EXPECT_EQ((std::vector<int>{10, 7}), OwnRanks(f));
    const Json::Value snapshot = f.emulator.Snapshot();
    for (const Json::Value& table : snapshot["tables"])
        if (table["table_id"].asInt64() == f.table)
            EXPECT_EQ(10, Rank(table["dealer"]["hand"][0]["cards"][1].asInt())) << "the up card, over a 10 in the hole";
}

TEST(ScreenScenes, ADealIsRefusedForAPlayerAtNoTableAndForAnUnknownKind)
{
    TableFixture f;
    std::string error;
    EXPECT_FALSE(testserver::ScriptNextDeal(f.emulator, f.user, "split", error));
    ASSERT_TRUE(f.Join().suc);
    EXPECT_FALSE(testserver::ScriptNextDeal(f.emulator, f.user, "natural", error));
    EXPECT_EQ("no deal called 'natural'", error);
}

TEST(ScreenScenes, ExperienceIsSetOneShortOfTheAskedLevelAndTheLevelKept)
{
    TableFixture f;
    ASSERT_TRUE(f.Join().suc);
    const int level = f.emulator.GetLevel(f.user);
    EXPECT_FALSE(testserver::SetExpShortOfLevel(f.emulator, f.user, level)) << "not above the current level";
    ASSERT_TRUE(testserver::SetExpShortOfLevel(f.emulator, f.user, level + 2));
    EXPECT_EQ(50LL * (level + 1) - 1, f.emulator.GetExp(f.user));
    EXPECT_EQ(level, f.emulator.GetLevel(f.user));
}

} // namespace

namespace {

// The dealer's up card as the table's status has it, as a rank.
int UpRank(TableFixture& f)
{
    const Json::Value snapshot = f.emulator.Snapshot();
    for (const Json::Value& table : snapshot["tables"])
        if (table["table_id"].asInt64() == f.table)
            return Rank(table["dealer"]["hand"][0]["cards"][1].asInt());
    return 0;
}

// The user's next hand bet and dealt, with no deal scripted for it here.
void BetAndDeal(TableFixture& f)
{
    ASSERT_TRUE(f.Bet(500).suc);
    f.clock.Advance(5);
    f.Act("start_game", {{"game_id", std::to_string(f.emulator.GetGameId(f.table))}});
}

// The hand played out on the server's own time-outs (the user stands on what he holds) and ended.
void PlayOut(TableFixture& f)
{
    const long long game = f.emulator.GetGameId(f.table);
    for (int second = 0; second < 120 && f.emulator.GetGameId(f.table) == game; ++second)
    {
        f.clock.Advance(1);
        f.emulator.Expire();
    }
    ASSERT_NE(game, f.emulator.GetGameId(f.table)) << "the hand never ended";
}

} // namespace

// A scripted deal is the player's next hand alone: played otherwise than planned, set up while a
// hand is on, given way to by a later one or left behind by the player, none of its cards reach
// another hand. Each case is played twice, with the deal scripted and without: the hand that
// should not have it is dealt the same either way.
TEST(ScreenScenes, AScriptedDealReachesTheHandItIsForAndNoOther)
{
    struct Case
    {
        const char* what;
        std::function<void(TableFixture&, bool scripted)> play;
    };
    auto script = [](TableFixture& f, const std::string& kind) {
        std::string error;
        ASSERT_TRUE(testserver::ScriptNextDeal(f.emulator, f.user, kind, error)) << error;
    };
    const Case cases[] = {
        // Every card of the scripted hand is its own (the others stand on 18, the dealer on
        // 17), so the shoe's first hand comes next, unless the draws left come first.
        {"the split not made: its two draws are left",
         [&](TableFixture& f, bool scripted) {
             ASSERT_TRUE(f.Join().suc);
             if (scripted)
             {
                 script(f, "split");
                 BetAndDeal(f);
                 PlayOut(f);
             }
             BetAndDeal(f);
         }},
        {"set up while a hand is on: the hand's hits and the dealer's draws are not its cards",
         [&](TableFixture& f, bool scripted) {
             ASSERT_TRUE(f.Join().suc);
             BetAndDeal(f);
             if (scripted)
                 script(f, "split");
             if (f.emulator.GetTurnPid(f.table) == f.user)
             {
                 ASSERT_TRUE(f.UserMove("bj_hit").suc);
             }
         }},
        {"the player gone from the table before the deal: his next hand when he is back",
         [&](TableFixture& f, bool scripted) {
             ASSERT_TRUE(f.Join().suc);
             if (scripted)
                 script(f, "split");
             ASSERT_TRUE(f.Act("leave_game", {}).suc);
             ASSERT_TRUE(f.Join().suc);
             BetAndDeal(f);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TableFixture plain, f;
        c.play(plain, false);
        c.play(f, true);
        EXPECT_EQ(OwnRanks(plain), OwnRanks(f));
        EXPECT_EQ(plain.emulator.Snapshot()["tables"][0]["dealer"], f.emulator.Snapshot()["tables"][0]["dealer"]);
    }
}

TEST(ScreenScenes, ADealScriptedWhileAHandIsOnIsTheNextHandsAndALaterOneTakesItsPlace)
{
    TableFixture f;
    ASSERT_TRUE(f.Join().suc);
    BetAndDeal(f);
    std::string error;
    ASSERT_TRUE(testserver::ScriptNextDeal(f.emulator, f.user, "split", error)) << error;
    PlayOut(f);
    BetAndDeal(f);
    EXPECT_EQ((std::vector<int>{8, 8}), OwnRanks(f));
    EXPECT_EQ(7, UpRank(f));
    PlayOut(f);

    ASSERT_TRUE(testserver::ScriptNextDeal(f.emulator, f.user, "split", error)) << error;
    ASSERT_TRUE(testserver::ScriptNextDeal(f.emulator, f.user, "lose", error)) << error;
    BetAndDeal(f);
    EXPECT_EQ((std::vector<int>{10, 7}), OwnRanks(f));
    EXPECT_EQ(10, UpRank(f));
}

TEST(ScreenScenes, HeldBotsMoveWhenLetGoOrWhenTheirTurnsTimeIsUp)
{
    // The room gives a move ten seconds: for nine the bot to act still holds its move.
    auto holdsNineSeconds = [](TableFixture& f, long long bot) {
        for (int second = 1; second <= 9; ++second)
        {
            f.clock.Advance(1);
            f.emulator.Expire();
            ASSERT_EQ(bot, f.emulator.GetTurnPid(f.table)) << "second " << second;
        }
    };
    for (const bool letGo : {true, false})
    {
        SCOPED_TRACE(letGo ? "let go" : "never let go");
        TableFixture f;
        ASSERT_TRUE(f.Join().suc);
        std::string error;
        bool held = true;
        ASSERT_TRUE(testserver::BotsGo(f.emulator, f.user, held, error)) << error;
        EXPECT_FALSE(held) << "nothing held yet";
        ASSERT_TRUE(testserver::BotsHold(f.emulator, f.user, error)) << error;
        BetAndDeal(f);
        ASSERT_EQ(2, f.emulator.GetStage(f.table));
        holdsNineSeconds(f, f.bot1);
        if (letGo)
        {
            // Let go, it moves at once; the next bot's hold, not yet begun, goes with it.
            ASSERT_TRUE(testserver::BotsGo(f.emulator, f.user, held, error)) << error;
            EXPECT_TRUE(held);
        }
        else
        {
            // Its time up, it moves by its rule; the next bot holds its own move in turn.
            f.clock.Advance(1);
            f.emulator.Expire();
            holdsNineSeconds(f, f.bot2);
            f.clock.Advance(1);
            f.emulator.Expire();
        }
        EXPECT_EQ(f.user, f.emulator.GetTurnPid(f.table));
    }
}
