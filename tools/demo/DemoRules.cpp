/*
 * Settles a blackjack round from card ranks alone, in whole chips and without any state. Totals
 * decide busts and naturals, these decide what each hand gives back, and the round's claim and net
 * change are summed from that.
 */
#include "demo/DemoRules.h"

namespace demo {
namespace rules {

int Total(const std::vector<int>& ranks)
{
    int total = 0;
    bool ace = false;
    for (int rank : ranks)
    {
        total += rank > 10 ? 10 : rank;
        ace = ace || rank == 1;
    }
    // Ace and king add up to 11 and become 21; ace, six and king make 17 and stay there. A second
    // ace can never count 11, as two would already make 22.
    return ace && total <= 11 ? total + 10 : total;
}

bool Bust(const std::vector<int>& ranks) { return Total(ranks) > 21; }

bool Natural(const std::vector<int>& ranks, bool splitHand)
{
    return !splitHand && ranks.size() == 2 && Total(ranks) == 21;
}

bool DealerNatural(const std::vector<int>& dealer)
{
    return dealer.size() == 2 && dealer[1] == 1 && Total(dealer) == 21;
}

long long Returned(const std::vector<int>& dealer, const std::vector<int>& hand, bool splitHand, long long bet)
{
    // Tested before the dealer's cards, so a busted hand loses even when the dealer busts too.
    if (Bust(hand))
        return 0;
    const bool natural = Natural(hand, splitHand);
    const long long win = natural ? bet * 5 / 2 : 2 * bet;
    const int own = Total(hand);
    const int house = Total(dealer);
    if (Bust(dealer) || own > house)
        return win;
    if (own < house)
        return 0;
    // Even totals: a natural beats a dealer's 21 that is not one.
    return natural && !DealerNatural(dealer) ? win : bet;
}

long long Claimed(const Book& book)
{
    long long back = 0;
    for (const Hand& hand : book.hands)
        back += Returned(book.dealer, hand.ranks, hand.split, hand.bet);
    if (book.insuranceStake > 0 && DealerNatural(book.dealer))
        back += 3 * book.insuranceStake;
    return back;
}

long long Change(const Book& book)
{
    // With a bet of 100 on a losing 20, insurance of 50 and a dealer natural, the claim is 150 and
    // the change 150 - 50 - 100 = 0.
    long long change = Claimed(book) - book.insuranceStake;
    for (const Hand& hand : book.hands)
        change -= hand.bet;
    return change;
}

} // namespace rules
} // namespace demo
