// The main job's settlement of a finished hand: it must hold the app and the server to the
// table's rules, so its own arithmetic is checked case by case here.
#include "demo/DemoRules.h"

#include <gtest/gtest.h>

namespace {

using demo::rules::Book;

// Cards are written by rank alone. The ace is 1 and the three court ranks count ten each, so 10, J
// and Q make 30 below.
const int A = 1, J = 11, Q = 12, K = 13;

// An ace adds ten more only while the total stays within 21. A, 5, 5 is 11 and becomes 21, while
// A, 6, 9 stays at 16, as 26 would be too much. Of several aces one at most counts high: A, A, A,
// 8 is 11 and then 21.
TEST(DemoRules, TotalsCountOneAceHighWhenItFits)
{
    struct Case
    {
        std::vector<int> ranks;
        int total;
    } cases[] = {
        {{A, K}, 21}, {{A, A}, 12}, {{A, 5, 5}, 21}, {{A, 6, 9}, 16}, {{10, J, Q}, 30}, {{A, A, A, 8}, 21}, {{2, 3}, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(demo::rules::Total(c.ranks), c.total) << ::testing::PrintToString(c.ranks);
}

// The result includes the stake: 0 for a loss, the bet for a push, twice the bet for a win. A
// natural returns five halves, so 1001 gives 2502 and not 2502.5.
TEST(DemoRules, WhatAHandGivesBack)
{
    struct Case
    {
        const char* what;
        // The order counts, because the first card is the one face down. K, A is a natural and
        // pushes a player's natural, while A, K is a 21 that loses to it.
        std::vector<int> dealer;
        std::vector<int> hand;
        // Turns an ace and a ten into a plain 21: it is paid twice the bet and not two and a half
        // times, and it pushes a dealer's 21.
        bool split;
        // What is staked on the hand in the end, so a doubled hand comes with its doubled amount.
        long long bet;
        long long returned;
    } cases[] = {
        {"higher total wins twice the bet", {10, 7}, {10, 9}, false, 1000, 2000},
        {"lower total loses", {10, 9}, {10, 7}, false, 1000, 0},
        {"even totals push", {10, 8}, {9, 9}, false, 1000, 1000},
        {"a bust loses even when the dealer busts", {10, 6, 8}, {10, 5, 9}, false, 1000, 0},
        {"the dealer's bust pays a standing hand", {10, 6, 8}, {10, 2}, false, 1000, 2000},
        {"a natural pays two and a half times, rounded down", {10, 7}, {A, K}, false, 1001, 2502},
        {"a natural against the dealer's natural pushes", {K, A}, {A, Q}, false, 1000, 1000},
        {"a natural beats a dealer 21 with the ace face down", {A, K}, {A, J}, false, 1000, 2500},
        {"a natural beats a dealer 21 of three cards", {5, 6, K}, {A, 10}, false, 1000, 2500},
        {"21 of three cards pushes a dealer 21", {5, 6, K}, {7, 7, 7}, false, 1000, 1000},
        {"even 21s push, the dealer's natural against three cards too", {K, A}, {7, 7, 7}, false, 1000, 1000},
        {"an ace and a ten after a split is a plain 21", {K, A}, {A, K}, true, 1000, 1000},
        {"a split 21 wins an even sum only against less", {10, 9}, {A, K}, true, 1000, 2000},
        {"a doubled hand is paid on its doubled stake", {10, 7}, {5, 6, 9}, false, 2000, 4000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(demo::rules::Returned(c.dealer, c.hand, c.split, c.bet), c.returned) << c.what;
}

// The change is what all hands and the insurance return, less every stake. With one split hand
// doubled and won and the other pushed, 4000 + 1000 comes back on stakes of 3000, which leaves
// 2000.
TEST(DemoRules, AHandsChangeCountsEveryStake)
{
    struct Case
    {
        const char* what;
        // Written as the dealer's cards, then the hands with cards, stake and split flag, and last
        // the insurance stake, where 0 means none was taken. A won insurance returns three times
        // its stake: with 1001 bet and lost and 500 insured, 1500 comes back on 1501, so the
        // change is -1.
        Book book;
        long long change;
    } cases[] = {
        {"one lost hand", {{10, 9}, {{{10, 7}, 1000, false}}, 0}, -1000},
        {"split eights, one won, one lost",
         {{10, 7}, {{{8, 10}, 1000, true}, {{8, 5, 3}, 1000, true}}, 0},
         0},
        {"split, one hand doubled and won, the other pushed",
         {{10, 8}, {{{8, 3, 9}, 2000, true}, {{8, 10}, 1000, true}}, 0},
         2000},
        {"insurance against the dealer's natural pays the stake back and twice more, the hand lost",
         {{K, A}, {{{10, 9}, 1000, false}}, 500},
         0},
        {"insurance without a dealer natural is lost, the hand won",
         {{6, A, 10}, {{{10, 10}, 1000, false}}, 500},
         500},
        {"insurance on a natural against the dealer's natural",
         {{Q, A}, {{{A, K}, 1000, false}}, 500},
         1000},
        {"an odd bet's half stake is rounded down before the change",
         {{K, A}, {{{9, 9}, 1001, false}}, 500},
         -1},
        {"insurance declined against the dealer's natural: only the bet is lost",
         {{K, A}, {{{10, 7}, 1000, false}}, 0},
         -1000},
        {"split aces are two plain 21s: each won at twice its stake",
         {{10, 7}, {{{A, K}, 1000, true}, {{A, Q}, 1000, true}}, 0},
         2000},
        {"split aces against the dealer's natural push",
         {{K, A}, {{{A, K}, 1000, true}, {{A, Q}, 1000, true}}, 0},
         0},
        {"a natural insured against an ace up without a natural: paid, the insurance lost",
         {{6, A, Q}, {{{A, K}, 1000, false}}, 500},
         1000},
        {"a doubled hand lost costs the doubled stake",
         {{10, 9}, {{{5, 6, 2}, 2000, false}}, 0},
         -2000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(demo::rules::Change(c.book), c.change) << c.what;
}

// What a claim the server refused leaves owed: the chips the claim would have brought back.
TEST(DemoRules, WhatAHandsClaimBringsBack)
{
    // The same books as for Change, but without taking the stakes off, so the result is never
    // below zero in these cases.
    struct Case
    {
        const char* what;
        Book book;
        // The change plus all stakes. The split hand with one part doubled changes the chips by
        // 2000 on stakes of 3000, so its claim is 5000. A lost hand with won insurance claims 1500
        // although its change is 0.
        long long claimed;
    } cases[] = {
        {"a lost hand brings nothing", {{10, 9}, {{{10, 7}, 1000, false}}, 0}, 0},
        {"a push brings its stake", {{10, 8}, {{{9, 9}, 1000, false}}, 0}, 1000},
        {"a win brings the stake and as much again", {{10, 7}, {{{10, 9}, 1000, false}}, 0}, 2000},
        {"split eights, one doubled and won, one pushed",
         {{10, 8}, {{{8, 3, 9}, 2000, true}, {{8, 10}, 1000, true}}, 0},
         5000},
        {"insurance against the dealer's natural, the hand lost: the insurance's stake and twice more",
         {{K, A}, {{{10, 9}, 1000, false}}, 500},
         1500},
        {"insurance lost without a dealer natural brings nothing of it", {{6, A, 10}, {{{10, 10}, 1000, false}}, 500}, 2000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(demo::rules::Claimed(c.book), c.claimed) << c.what;
}

} // namespace
