/*
 * Declares one call that takes a mini-game reward claim as ten ints, so a swapped pair still
 * compiles; it accepts no async flag or handlers.
 */
#pragma once
#include <string>
#include <vector>
#include "QVTemplate/server/api/CServerAPIRequest.h"

namespace QVTemplate { namespace server {

// The reward claim of a played mini-game.
class CMiniGameAPI
{
public:
    virtual ~CMiniGameAPI() = default;

    CQVServerCommunicatorPtr ClaimMiniGameReward(int operation, int miniGameId, int level, int useTicket, int like, int gift,
                                                 int chip, int gold, int ticket, int win);
};

}} // namespace QVTemplate::server
