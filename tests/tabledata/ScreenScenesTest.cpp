// The server's set-ups for the screens' stretches of the main job: the next hand dealt to bring a
// split or the insurance question, and the experience that makes the next claim a level-up.
#include "TableFixture.h"

#include "testserver/TableRules.h"
#include "testserver/screens/ScreenScenes.h"

#include <gtest/gtest.h>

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
