#pragma once

namespace blackjack {
namespace storage {

// Suit of a face-up card; 0 when hidden or invalid.
enum EBJSuit
{
    EBJSuit_None = 0,
    EBJSuit_1 = 1,
    EBJSuit_2 = 2,
    EBJSuit_3 = 3,
    EBJSuit_4 = 4
};

// Rank of a face-up card: 1 ace, 2..10, 11 jack, 12 queen, 13 king; 0 when hidden or invalid.
enum EBJCardValue
{
    EBJCardValue_None = 0,
    EBJCardValue_Ace = 1,
    EBJCardValue_Ten = 10,
    EBJCardValue_Jack = 11,
    EBJCardValue_Queen = 12,
    EBJCardValue_King = 13
};

} // namespace storage
} // namespace blackjack
