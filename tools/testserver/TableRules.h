#pragma once
#include <vector>

namespace testserver {

// The table's own arithmetic, written apart from the client so that the peer can catch client mistakes.
namespace TableRules {

int Rank(int code);     // 1 ace .. 13 king; 0 for a hidden or invalid code
int HardTotal(const std::vector<int>& codes);
int SoftTotal(const std::vector<int>& codes);
bool IsBust(const std::vector<int>& codes);
bool IsNatural(const std::vector<int>& codes, bool splitHand);
// The house rule of this table: a dealer blackjack counts only with the ace as the up (second) card.
bool IsDealerNatural(const std::vector<int>& codes);
bool CanSplit(const std::vector<int>& codes);
// The dealer draws below 17 and stands on every 17.
bool DealerMustHit(const std::vector<int>& codes);

// Sums and multiples of chips within what a balance holds: beyond it, the most (or least) it holds.
long long ChipsPlus(long long a, long long b);
long long ChipsTimes(long long amount, long long factor);

struct HandResult
{
    long long chips = 0; // returned, stake included
    int exp = 1;
    bool win = false;
    bool push = false;
    bool natural = false;
};

HandResult Settle(const std::vector<int>& dealer, const std::vector<int>& hand, bool splitHand, long long bet);

} // namespace TableRules
} // namespace testserver
