#pragma once
// The table's settlement as the main job reckons it on its own from the cards it printed: what a
// finished hand gives back, so that the chips the app shows and the server's ledger can both be
// held against it. Ranks are 1 (ace) to 13 (king).
#include <string>
#include <vector>

namespace demo {
namespace rules {

// The best total: one ace counts 11 when the hand stays at 21 or under.
int Total(const std::vector<int>& ranks);
bool Bust(const std::vector<int>& ranks);
// Two cards making 21, not on a hand that came from a split.
bool Natural(const std::vector<int>& ranks, bool splitHand);
// The dealer's natural counts only with the ace face up (the second card).
bool DealerNatural(const std::vector<int>& dealer);

// Chips a hand gives back, its stake included: 0 lost, the bet on a push, twice the bet on a win,
// two and a half times it (rounded down) on a natural's win.
long long Returned(const std::vector<int>& dealer, const std::vector<int>& hand, bool splitHand, long long bet);

struct Hand
{
    std::vector<int> ranks;
    long long bet = 0; // this hand's stake, doubled when doubled
    bool split = false;
};

struct Book
{
    std::vector<int> dealer;
    std::vector<Hand> hands;
    long long insuranceStake = 0; // 0 when not bought
};

// What the hand's claim brings back: every hand's return, its stake included, and on a dealer
// natural the insurance's stake and twice more.
long long Claimed(const Book& book);
// The hand's change to the player's chips: what the claim brings back less every stake (bets,
// doubles, split bets, insurance).
long long Change(const Book& book);

} // namespace rules
} // namespace demo
