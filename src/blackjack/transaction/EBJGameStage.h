#pragma once

namespace blackjack {
namespace transaction {

// Stage of a hand at the table.
enum EBJGameStage
{
    EBJGameStage_None = -1,
    EBJGameStage_Betting = 0,
    EBJGameStage_Insurance = 1,
    EBJGameStage_PlayersTurn = 2,
    EBJGameStage_DealersTurn = 3,
    EBJGameStage_Ended = 4
};

} // namespace transaction
} // namespace blackjack
