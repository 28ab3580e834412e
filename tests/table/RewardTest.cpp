// Settling one hand against the dealer and the win patterns of a player's hands.
#include "TableFixture.h"

#include "blackjack/storage/CBJDealer.h"
#include "blackjack/storage/CBJPlayer.h"

#include <limits>

namespace tabletest {
namespace {

using blackjack::storage::CBJCards;

// Builds a hand from card codes in the order given. The reward cases leave its bet at 0, since
// their stake goes to CalculateReward as an argument of its own, while the pattern cases set the
// bet and the doubled flag here.
Poco::SharedPtr<CBJCards> Hand(const std::vector<int>& codes, long long bet = 0, bool doubled = false)
{
    Poco::SharedPtr<CBJCards> hand(new CBJCards());
    for (int code : codes)
        hand->AddCard(code);
    hand->SetBet(bet);
    hand->SetIsDoubled(doubled);
    return hand;
}

// Shorthand for the card codes in the case tables: {A, K} and {A, J} both make 21 with two cards.
const int A = 1, J = 11, K = 13;

// One settled hand. chips is the whole return with the stake in it, not the profit: on a stake of
// 100 a loss gives 0, a push 100, a plain win 200 and a natural 250.
struct RewardCase
{
    const char* name;
    std::vector<int> dealer, player;
    long long bet;
    long long chips;
    int exp;
    bool win, push, natural;
};

class RewardTest : public ::testing::TestWithParam<RewardCase>
{
};

TEST_P(RewardTest, OneHandAgainstTheDealer)
{
    const RewardCase& c = GetParam();
    // Each output starts at a value that at least one case contradicts, so an output that
    // CalculateReward left unwritten would make a case fail.
    long long chips = -1;
    int exp = -1;
    bool win = true, push = true, natural = true;
    const bool result =
        CBJBlackJackController::CalculateReward(chips, exp, win, push, natural, Hand(c.dealer), Hand(c.player), c.bet);
    EXPECT_EQ(c.chips, chips);
    EXPECT_EQ(c.exp, exp);
    EXPECT_EQ(c.win, win);
    // The return value repeats the win flag, so a push returns false although the stake comes
    // back.
    EXPECT_EQ(c.win, result);
    EXPECT_EQ(c.push, push);
    EXPECT_EQ(c.natural, natural);
}

// A natural returns two and a half times the stake with the fraction cut off: 3 gives 7.5, so 7.
// It beats a dealer's 21 of three cards, although the totals are equal. A player who busts loses
// even when the dealer busts too. Doubling 2^62 gives 2^63, one more than a long long holds, while
// doubling 2^62 - 1 gives 2^63 - 2, the largest plain win that is not cut down.
INSTANTIATE_TEST_SUITE_P(
    Hands, RewardTest,
    ::testing::Values(RewardCase{"natural_against_three_card_21", {7, 7, 7}, {A, K}, 100, 250, 5, true, false, true},
                      RewardCase{"natural_against_dealer_natural", {K, A}, {A, J}, 100, 100, 2, false, true, false},
                      RewardCase{"both_bust", {10, 6, 10}, {10, 10, 5}, 100, 0, 1, false, false, false},
                      RewardCase{"natural_pays_truncated", {10, 8}, {A, K}, 3, 7, 5, true, false, true},
                      RewardCase{"dealer_bust", {10, 6, 10}, {10, 5}, 100, 200, 3, true, false, false},
                      RewardCase{"natural_against_dealer_bust", {10, 6, 10}, {A, K}, 100, 250, 5, true, false,
                                 true},
                      RewardCase{"equal_totals_push", {10, 8}, {9, 9}, 100, 100, 2, false, true, false},
                      RewardCase{"dealer_higher", {10, 9}, {10, 8}, 100, 0, 1, false, false, false},
                      RewardCase{"player_higher", {10, 7}, {10, 8}, 100, 200, 3, true, false, false},
                      // The house rule: a dealer natural only pushes a three-card 21.
                      RewardCase{"three_card_21_pushes_a_dealer_natural", {A, K}, {7, 7, 7}, 100, 100, 2, false,
                                 true, false},
                      // Stakes whose return a balance cannot hold return the most it holds.
                      RewardCase{"a_win_beyond_the_most_chips", {10, 7}, {10, 8}, 1LL << 62,
                                 std::numeric_limits<long long>::max(), 3, true, false, false},
                      RewardCase{"a_natural_beyond_the_most_chips", {10, 8}, {A, K}, 1LL << 62,
                                 std::numeric_limits<long long>::max(), 5, true, false, true},
                      RewardCase{"the_largest_win_that_fits", {10, 7}, {10, 8}, (1LL << 62) - 1,
                                 std::numeric_limits<long long>::max() - 1, 3, true, false, false},
                      RewardCase{"a_push_of_a_huge_stake", {10, 8}, {9, 9}, 1LL << 62, 1LL << 62, 2, false, true,
                                 false}),
    [](const ::testing::TestParamInfo<RewardCase>& info) { return std::string(info.param.name); });

// The hands of one player against one dealer. patterns is compared element by element, so its
// order counts as much as its content.
struct PatternCase
{
    const char* name;
    std::vector<int> dealer;
    std::vector<Poco::SharedPtr<CBJCards>> hands;
    bool insured;
    std::vector<int> patterns;
};

class WinPatternTest : public ::testing::TestWithParam<PatternCase>
{
};

TEST_P(WinPatternTest, InTheTablesOrder)
{
    const PatternCase& c = GetParam();
    Poco::SharedPtr<blackjack::storage::CBJPlayer> player(new blackjack::storage::CBJPlayer());
    for (size_t i = 0; i < c.hands.size(); ++i)
    {
        player->AddCards(c.hands[i], static_cast<int>(i));
        // The bet and the doubled flag are set again on the hand the player gives back, so the
        // case does not depend on whether AddCards carries them over.
        player->GetCards(static_cast<int>(i))->SetBet(c.hands[i]->GetBet());
        player->GetCards(static_cast<int>(i))->SetIsDoubled(c.hands[i]->GetIsDoubled());
    }
    player->SetIsInsuranceBought(c.insured);
    Poco::SharedPtr<blackjack::storage::CBJDealer> dealer(new blackjack::storage::CBJDealer());
    dealer->AddCards(Hand(c.dealer), 0);
    EXPECT_EQ(c.patterns, CBJBlackJackController::CalculateWinPattern(player, dealer));
}

// The expected order is not ascending: 2007 comes before 2004. A hand that wins nothing can still
// have a pattern, as six cards totalling 22 give 2006, and the list is {-1} only where there is
// none. In the last case 19 beats the dealer's 18 while 17 and 16 lose, and that one win is enough
// for 2002.
INSTANTIATE_TEST_SUITE_P(
    Patterns, WinPatternTest,
    ::testing::Values(
        PatternCase{"nothing_won", {10, 9}, {Hand({10, 8}, 100)}, false, {-1}},
        PatternCase{"two_21s_one_doubled", {10, 8}, {Hand({10, 5, 6}, 200, true), Hand({9, 2, 10}, 100)}, false,
                    {2007, 2004}},
        PatternCase{"two_doubled_wins", {10, 7}, {Hand({10, 8}, 200, true), Hand({9, 10}, 200, true)}, false,
                    {2008, 2004}},
        PatternCase{"insured_natural", {10, 8}, {Hand({A, K}, 100)}, true, {2001, 2003}},
        PatternCase{"six_card_bust", {10, 8}, {Hand({2, 2, 2, 2, 4, 10}, 100)}, false, {2006}},
        PatternCase{"six_card_win", {10, 8}, {Hand({2, 2, 2, 2, 3, 9}, 100)}, false, {2005}},
        PatternCase{"three_hands_one_won", {10, 8}, {Hand({10, 9}, 100), Hand({10, 7}, 100), Hand({10, 6}, 100)},
                    false, {2002}}),
    [](const ::testing::TestParamInfo<PatternCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace tabletest
