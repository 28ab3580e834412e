/*
 * Packs a mini game's result into one claim action and asks for the user's data in the same
 * request.
 */
#include "QVTemplate/server/api/CMiniGameAPI.h"
#include "QVTemplate/storage/action/game/CActionGameClaimMiniReward.h"

namespace QVTemplate { namespace server {

// The nine values after the operation are plain ints, so swapped arguments would still compile.
CQVServerCommunicatorPtr CMiniGameAPI::ClaimMiniGameReward(int operation, int miniGameId, int level, int useTicket, int like,
                                                           int gift, int chip, int gold, int ticket, int win)
{
    return CServerAPIRequest(operation)
        .Action(new storage::CActionGameClaimMiniReward(miniGameId, level, useTicket, like, gift, chip, gold, ticket, win))
        .UserInfo();
}

}} // namespace QVTemplate::server
