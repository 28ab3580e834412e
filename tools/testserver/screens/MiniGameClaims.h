#pragma once
#include "testserver/GameApi.h"
#include "testserver/GameWorld.h"

namespace testserver {

// "game"/"claim_mini_reward": one play of a mini-game, won or lost, paid with its ticket cost.
// The claim is checked against the world's mini-game row for the player's level: the level the
// server holds, the game's ticket cost, enough tickets, and a won reward that the row holds for
// that game (the golden goal pays only the chips of its first reward; a lost play claims
// nothing). Anything else is refused with "suc" 0 and nothing changes.
void AnswerMiniGameClaims(GameApi& api, GameWorld& world);

} // namespace testserver
