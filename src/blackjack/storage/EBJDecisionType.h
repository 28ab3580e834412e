#pragma once

namespace blackjack {
namespace storage {

// A decision of a player or of the virtual player or dealer.
enum EBJDecisionType
{
    EBJDecisionType_Stand = 0,
    EBJDecisionType_Split = 1,
    EBJDecisionType_Hit = 2,
    EBJDecisionType_Double = 3,
    EBJDecisionType_BuyInsurance = 4,
    EBJDecisionType_DeclineInsurance = 5,
    EBJDecisionType_BlackJack = 6,
    EBJDecisionType_BetMinimum = 7,
    EBJDecisionType_BetFiveTimesMinimum = 8,
    EBJDecisionType_None = 9,
    EBJDecisionType_InvalidTable = 10
};

// How long the virtual player thinks: 0 one second, 1 two to four, 2 five.
enum EBJDecisionTimeType
{
    EBJDecisionTimeType_Short = 0,
    EBJDecisionTimeType_Medium = 1,
    EBJDecisionTimeType_Long = 2
};

} // namespace storage
} // namespace blackjack
