#pragma once

namespace blackjack {
namespace manager {

// Operation codes of the table's requests; each reply comes back under its request's code.
enum EBJGameOperation
{
    eOP_STATISTICS = 0, // the player statistics upload of a finished hand
    eOP_GET_TABLE = 3000,
    eOP_JOIN = 3001,
    eOP_LEAVE = 3002,
    eOP_START = 3003,
    eOP_SET_BET = 3004,
    eOP_HIT = 3005,
    eOP_STAND = 3006,
    eOP_DOUBLE = 3007,
    eOP_SPLIT = 3008,
    eOP_INSURANCE = 3009,
    eOP_IDLE = 3010,
    eOP_GAME_STATUS = 3011,
    eOP_CLAIM_REWARD = 3013,
    eOP_NEXT_STAGE = 3014,
};

} // namespace manager
} // namespace blackjack
