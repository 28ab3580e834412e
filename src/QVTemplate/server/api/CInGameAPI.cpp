/*
 * Builds one request per table operation, each around a single action object. The caller's ids go
 * into the action, the action goes into a CServerAPIRequest, and the request is converted to a
 * communicator pointer on return. JoinGame and GetGameStatus keep a raw pointer to their action so
 * that they can fill in more values after handing it over. Actions that expect a sequence number
 * get kNoSequence.
 */
#include "QVTemplate/server/api/CInGameAPI.h"
#include "QVTemplate/storage/action/game/CActionGameBecomePlayer.h"
#include "QVTemplate/storage/action/game/CActionGameBecomeViewer.h"
#include "QVTemplate/storage/action/game/CActionGameClaimReward.h"
#include "QVTemplate/storage/action/game/CActionGameGetGameStatus.h"
#include "QVTemplate/storage/action/game/CActionGameGetTable.h"
#include "QVTemplate/storage/action/game/CActionGameJoin.h"
#include "QVTemplate/storage/action/game/CActionGameLeave.h"
#include "QVTemplate/storage/action/game/CActionGameStartGame.h"

namespace QVTemplate { namespace server {

using namespace storage;

namespace {
// These requests carry no sequence number.
const long long kNoSequence = -1;
} // namespace

// Table ids start at 1 here: an id of 12 picks the constructor that names the table, while 0 or a
// negative id picks the one without it, leaving room and mode to describe what is wanted.
CQVServerCommunicatorPtr CInGameAPI::GetTable(int operation, int gambleId, int roomId, int tableMode, int tableId,
                                              QV_API_HANDLER_PARAMS)
{
    return QV_API_HANDLER_REQUEST(operation)
        .Action(tableId > 0 ? new CActionGameGetTable(gambleId, roomId, tableMode, tableId)
                            : new CActionGameGetTable(gambleId, roomId, tableMode));
}

CQVServerCommunicatorPtr CInGameAPI::JoinGame(int operation, int gambleId, int roomId, const long long& tableId,
                                              long long buyInChips, bool join, QV_API_HANDLER_PARAMS)
{
    CActionGameJoin* action = new CActionGameJoin(gambleId, roomId, tableId, join);
    // A named request is needed because the action is still changed after it has been added.
    CServerAPIRequest request = QV_API_HANDLER_REQUEST(operation);
    request.Action(action);
    // Set through the raw pointer after Action(). This relies on the request keeping the action
    // alive and not reading its fields yet, so the line must stay ahead of the return.
    action->SetBuyInAmount(buyInChips);
    return request;
}

CQVServerCommunicatorPtr CInGameAPI::StartGame(int operation, int gambleId, int roomId, const long long& tableId,
                                               long long gameId, QV_API_HANDLER_PARAMS)
{
    return QV_API_HANDLER_REQUEST(operation).Action(new CActionGameStartGame(gambleId, roomId, tableId, gameId, kNoSequence));
}

// Here gameId comes before pid in the action's arguments, unlike in BecomeViewer and BecomePlayer.
CQVServerCommunicatorPtr CInGameAPI::LeaveGame(int operation, int gambleId, int roomId, const long long& tableId,
                                               long long gameId, const long long& pid, bool afterGame, QV_API_HANDLER_PARAMS)
{
    return QV_API_HANDLER_REQUEST(operation)
        .Action(new CActionGameLeave(gambleId, roomId, tableId, gameId, pid, afterGame, kNoSequence));
}

CQVServerCommunicatorPtr CInGameAPI::BecomeViewer(int operation, int gambleId, int roomId, const long long& tableId,
                                                  long long gameId, long long pid, QV_API_HANDLER_PARAMS)
{
    // The action takes pid before gameId, the reverse of this method's own parameters. Both are
    // long long, so a swap would compile without complaint and send the wrong ids.
    return QV_API_HANDLER_REQUEST(operation).Action(new CActionGameBecomeViewer(gambleId, roomId, tableId, pid, gameId));
}

CQVServerCommunicatorPtr CInGameAPI::BecomePlayer(int operation, int gambleId, int roomId, const long long& tableId,
                                                  long long gameId, long long pid, QV_API_HANDLER_PARAMS)
{
    // Same argument order as in BecomeViewer: pid first, then gameId.
    return QV_API_HANDLER_REQUEST(operation).Action(new CActionGameBecomePlayer(gambleId, roomId, tableId, pid, gameId));
}

CQVServerCommunicatorPtr CInGameAPI::GetGameStatus(int operation, CIdentityPtr identity, bool direct)
{
    CActionGameGetGameStatus* action = new CActionGameGetGameStatus(direct);
    CServerAPIRequest request(operation);
    request.Action(action);
    // A null identity is allowed: the action then keeps the ids its constructor gave it, and the
    // request is still built.
    if (identity)
    {
        action->SetGambleId(identity->GetGambleId());
        action->SetRoomId(identity->GetRoomId());
        action->SetTableId(identity->GetTableId());
        action->SetGameId(identity->GetGameId());
    }
    return request;
}

// Adds UserInfo() after the claim so that the same request also asks for the user's data, which
// the chips and experience may have changed.
CQVServerCommunicatorPtr CInGameAPI::ClaimReward(int operation, int gambleId, int roomId, const long long& tableId,
                                                 const long long& gameId, long long pid, long long chips, int exp,
                                                 int win)
{
    return CServerAPIRequest(operation)
        .Action(new CActionGameClaimReward(gambleId, roomId, tableId, gameId, pid, chips, exp, win, kNoSequence))
        .UserInfo();
}

// Passes the shared identity itself to the action, where GetGameStatus copies the four ids out of
// it.
CQVServerCommunicatorPtr CInGameAPI::ListTrans(int operation, CActionGameListTrans::EListTransType type,
                                               const CIdentityPtr& identity, const long long& firstTransId)
{
    return CServerAPIRequest(operation).Action(new CActionGameListTrans(type, identity, firstTransId));
}

}} // namespace QVTemplate::server
