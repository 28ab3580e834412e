/*
 * Checks how the virtual player chooses its moves, by feeding it scripted random numbers and
 * comparing the decision and think time it returns. A parameterised test replays each table row
 * through ThinkAction and also checks that exactly the scripted draws were used. Two further tests
 * cover what the player remembers between calls until EndTheGame, and whether players on the
 * default generator repeat the same sequence.
 */
#include "blackjack/virtualPlayer/CBJVirtualPlayer.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace streamtest {
namespace {

using namespace blackjack::storage;
using namespace blackjack::virtualPlayer;

// Hands out scripted draws: each value v gives GetRandomNumber(100) == v.
class ScriptedRandom : public IBJRandomSource
{
public:
    void Seed(long seed) override { seeds.push_back(seed); }
    long Next() override
    {
        // An empty script is counted rather than failed here: Next still has to return something,
        // and the test reads overdrawn once ThinkAction is back.
        if (draws.empty())
        {
            ++overdrawn;
            return 0;
        }
        const long r = draws.front();
        draws.pop_front();
        // One less than the scripted value, as GetRandomNumber counts from 1: a scripted 80 leaves
        // here as 79 and reaches the player as 80.
        return r - 1;
    }
    std::deque<long> draws;
    std::vector<long> seeds;
    int overdrawn = 0;
};

Poco::SharedPtr<CBJCards> Hand(const std::vector<int>& codes)
{
    Poco::SharedPtr<CBJCards> hand(new CBJCards());
    for (int code : codes)
        hand->AddCard(code);
    return hand;
}

// In the first suit the code is the rank, from 1 for the ace to 13 for the king. TEN and KING are
// thus different ranks, and the ten_king row expects them not to count as a pair.
const int A = 1, SIX = 6, SEVEN = 7, NINE = 9, TEN = 10, KING = 13;
const int SEVEN_H = 13 + 7; // a seven of the second suit

struct DecisionCase
{
    // Also the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores, as googletest requires.
    const char* name;
    std::vector<int> cards;
    EBJGamePlayState state;
    int hands;
    long long chips;
    long long bet;
    int handIndex;
    int earlierRounds; // play questions asked before about the same hand
    // In the order they are used. Where a row has two, the first goes to the move and the second
    // to the think time; a dealt blackjack uses none.
    std::vector<long> draws;
    EBJDecisionType decision;
    EBJDecisionTimeType think;
    bool blackjack;
};

class VirtualPlayerDecisionTest : public ::testing::TestWithParam<DecisionCase>
{
};

TEST_P(VirtualPlayerDecisionTest, FollowsTheRuleTable)
{
    const DecisionCase& c = GetParam();
    ScriptedRandom random;
    CBJVirtualPlayer player(&random);
    ASSERT_EQ(std::vector<long>{10}, random.seeds);
    Poco::SharedPtr<CBJCards> hand = c.cards.empty() ? Poco::SharedPtr<CBJCards>() : Hand(c.cards);
    Poco::AutoPtr<CBJRoom> room(new CBJRoom());
    // Each pass raises the round count for this hand index, so a row with earlierRounds 1 is
    // judged as round two. Ace and nine show the effect: a draw of 21 doubles in round one, while
    // even 100 only hits in round two.
    for (int i = 0; i < c.earlierRounds; ++i)
    {
        random.draws = {100, 1}; // any non-split move, then a short think
        player.ThinkAction(Hand({TEN, 2}), room, EBJGamePlayState_Playing, c.hands, c.chips, c.bet, c.handIndex);
    }
    // Replaces whatever the warm-up left, so the emptiness check below speaks for this call alone.
    // overdrawn is not reset and would also show a shortage during the warm-up.
    random.draws.assign(c.draws.begin(), c.draws.end());
    Poco::AutoPtr<CBJVirtualPlayerDecision> d =
        player.ThinkAction(hand, room, c.state, c.hands, c.chips, c.bet, c.handIndex);
    EXPECT_EQ(c.decision, d->GetDecision());
    EXPECT_EQ(c.think, d->GetDecisionTime());
    EXPECT_TRUE(random.draws.empty()) << "fewer draws than scripted";
    EXPECT_EQ(0, random.overdrawn) << "more draws than scripted";
    // Rows without cards have no hand to ask. For the others the mark depends on the call, not
    // just the cards: ace and king give true with one hand and false with two.
    if (hand)
    {
        EXPECT_EQ(c.blackjack, hand->GetIsBlackJack());
    }
}

const EBJGamePlayState BET = EBJGamePlayState_Betting, INS = EBJGamePlayState_Insurance,
                       PLAY = EBJGamePlayState_Playing, NOSPLIT = EBJGamePlayState_PlayingNoSplit;
const EBJDecisionTimeType T0 = EBJDecisionTimeType_Short, T1 = EBJDecisionTimeType_Medium,
                          T2 = EBJDecisionTimeType_Long;

// Several rows come in pairs around a limit where one step in the draw changes the answer: with 50
// chips against a bet of 100, sevens hit at 75 and stand at 76. If a limit in the player moves,
// both rows of its pair must move.
INSTANTIATE_TEST_SUITE_P(
    Hands, VirtualPlayerDecisionTest,
    ::testing::Values(
        DecisionCase{"bet_minimum_at_80", {}, BET, 0, 0, 0, 0, 0, {80}, EBJDecisionType_BetMinimum, T0, false},
        DecisionCase{"bet_five_times_at_81", {}, BET, 0, 0, 0, 0, 0, {81}, EBJDecisionType_BetFiveTimesMinimum, T0, false},
        DecisionCase{"insurance_bought_at_20", {}, INS, 1, 500, 100, 0, 0, {20}, EBJDecisionType_BuyInsurance, T0, false},
        DecisionCase{"insurance_declined_at_21", {}, INS, 1, 500, 100, 0, 0, {21}, EBJDecisionType_DeclineInsurance, T0, false},
        DecisionCase{"ace_king_is_blackjack", {A, KING}, PLAY, 1, 500, 100, 0, 0, {}, EBJDecisionType_BlackJack, T0, true},
        DecisionCase{"ace_king_after_split_stands", {A, KING}, PLAY, 2, 500, 100, 1, 0, {50}, EBJDecisionType_Stand, T1, false},
        DecisionCase{"pair_of_sevens_splits", {SEVEN, SEVEN_H}, PLAY, 1, 500, 100, 0, 0, {100, 90}, EBJDecisionType_Split, T2, false},
        DecisionCase{"sevens_without_chips_hit_at_75", {SEVEN, SEVEN_H}, PLAY, 1, 50, 100, 0, 0, {75, 30}, EBJDecisionType_Hit, T0, false},
        DecisionCase{"sevens_without_chips_stand_at_76", {SEVEN, SEVEN_H}, PLAY, 1, 50, 100, 0, 0, {76, 31}, EBJDecisionType_Stand, T1, false},
        DecisionCase{"no_split_state_doubles_at_80", {SEVEN, SEVEN_H}, NOSPLIT, 3, 500, 100, 0, 0, {80, 81}, EBJDecisionType_Double, T2, false},
        DecisionCase{"three_hands_never_split", {SEVEN, SEVEN_H}, PLAY, 3, 500, 100, 0, 0, {70, 1}, EBJDecisionType_Hit, T0, false},
        DecisionCase{"hard_fourteen_later_round_no_double", {SEVEN, SEVEN_H}, PLAY, 1, 500, 100, 0, 1, {81, 1}, EBJDecisionType_Stand, T0, false},
        DecisionCase{"ten_king_is_no_pair_stands", {TEN, KING}, PLAY, 1, 500, 100, 0, 0, {1, 1}, EBJDecisionType_Stand, T0, false},
        DecisionCase{"ace_six_hits", {A, SIX}, PLAY, 1, 500, 100, 0, 0, {100, 1}, EBJDecisionType_Hit, T0, false},
        DecisionCase{"ace_nine_round_one_hits_at_20", {A, NINE}, PLAY, 1, 500, 100, 0, 0, {20, 1}, EBJDecisionType_Hit, T0, false},
        DecisionCase{"ace_nine_round_one_doubles_at_21", {A, NINE}, PLAY, 1, 500, 100, 0, 0, {21, 1}, EBJDecisionType_Double, T0, false},
        DecisionCase{"ace_nine_round_two_hits", {A, NINE}, PLAY, 1, 500, 100, 0, 1, {100, 1}, EBJDecisionType_Hit, T0, false},
        DecisionCase{"hard_ten_without_chips_hits_at_60", {SIX, 4}, PLAY, 1, 50, 100, 0, 0, {60, 1}, EBJDecisionType_Hit, T0, false},
        DecisionCase{"hard_ten_without_chips_stands_at_61", {SIX, 4}, PLAY, 1, 50, 100, 0, 0, {61, 1}, EBJDecisionType_Stand, T0, false},
        DecisionCase{"hard_seventeen_hits_at_20", {TEN, SEVEN}, PLAY, 1, 500, 100, 0, 0, {20, 1}, EBJDecisionType_Hit, T0, false},
        DecisionCase{"hard_seventeen_stands_at_21", {TEN, SEVEN}, PLAY, 1, 500, 100, 0, 0, {21, 1}, EBJDecisionType_Stand, T0, false},
        DecisionCase{"unknown_state_decides_nothing", {TEN, SEVEN}, static_cast<EBJGamePlayState>(7), 1, 500, 100, 0, 0, {1}, EBJDecisionType_None, T0, false},
        DecisionCase{"play_without_a_hand_decides_nothing", {}, PLAY, 1, 500, 100, 0, 0, {1}, EBJDecisionType_None, T0, false}),
    [](const ::testing::TestParamInfo<DecisionCase>& info) { return std::string(info.param.name); });

TEST(VirtualPlayerTest, SplitKeepsTheRoundAndEndOfGameStartsOver)
{
    ScriptedRandom random;
    CBJVirtualPlayer player(&random);
    Poco::AutoPtr<CBJRoom> room(new CBJRoom());
    random.draws = {100, 1};
    player.ThinkAction(Hand({SEVEN, SEVEN_H}), room, EBJGamePlayState_Playing, 1, 500, 100, 0);
    // Fetched once and kept: the later checks read this same object, so they hold only if
    // ThinkAction and EndTheGame change it in place.
    Poco::SharedPtr<CBJInformations> info = player.GetInformations(0);
    EXPECT_EQ(1, info->GetRoundCount());
    EXPECT_TRUE(info->GetIsSplited());
    random.draws = {100, 1};
    // The split above left the count at 1; this ordinary move on one of the two hands takes it to
    // 2.
    player.ThinkAction(Hand({SEVEN, 5}), room, EBJGamePlayState_Playing, 2, 500, 100, 0);
    EXPECT_EQ(2, info->GetRoundCount());
    player.EndTheGame();
    EXPECT_EQ(1, info->GetRoundCount());
    EXPECT_FALSE(info->GetIsSplited());
    EXPECT_FALSE(info->HasConclusion());
    EXPECT_EQ(500, info->GetChipStock()) << "chips survive the end of a hand";
}

TEST(VirtualPlayerTest, EveryNewPlayerRepeatsTheSameSequence)
{
    auto play = [] {
        CBJVirtualPlayer player; // the C library's generator, seeded with 10
        Poco::AutoPtr<CBJRoom> room(new CBJRoom());
        std::vector<int> seen;
        const std::vector<std::vector<int>> hands = {{TEN, 6}, {SEVEN, SEVEN_H}, {A, NINE}, {TEN, SEVEN}, {5, 8}};
        for (int round = 0; round < 4; ++round)
        {
            seen.push_back(player.ThinkAction(nullptr, room, EBJGamePlayState_Betting, 0, 0, 0, 0)->GetDecision());
            for (const auto& cards : hands)
            {
                auto d = player.ThinkAction(Hand(cards), room, EBJGamePlayState_Playing, 1, 500, 100, 0);
                seen.push_back(d->GetDecision() * 10 + d->GetDecisionTime());
            }
            player.EndTheGame();
        }
        return seen;
    };
    // Both runs draw on the C library's one generator, so the second can be relied on to match
    // only if its constructor seeds it again.
    EXPECT_EQ(play(), play());
}

} // namespace
} // namespace streamtest
