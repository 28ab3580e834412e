/*
 * Declares stateless builders for requests about a table. Most methods identify the table by
 * separate gamble, room and table ids, while GetGameStatus and ListTrans take a shared identity
 * that bundles them. The caller gets back a communicator pointer in each case.
 */
#pragma once
#include "QVTemplate/server/api/CServerAPIRequest.h"
#include "QVTemplate/storage/action/game/CActionGameListTrans.h"
#include "QVTemplate/storage/model/game/CInGameIdentity.h"

namespace QVTemplate { namespace server {

// Requests about one table: get, join, start, leave, status, rewards and transaction lists.
class CInGameAPI
{
public:
    typedef Poco::SharedPtr<storage::CInGameIdentity> CIdentityPtr;

    virtual ~CInGameAPI() = default;

    // tableId is an int here but a 64-bit value in the methods below, so a larger id would be
    // narrowed on the way in.
    CQVServerCommunicatorPtr GetTable(int operation, int gambleId, int roomId, int tableMode, int tableId, QV_API_HANDLER_ARGS);
    // The table id is taken by const reference and the buy-in by value; the buy-in reaches the
    // action through a setter, not its constructor.
    CQVServerCommunicatorPtr JoinGame(int operation, int gambleId, int roomId, const long long& tableId, long long buyInChips,
                                      bool join, QV_API_HANDLER_ARGS);
    CQVServerCommunicatorPtr StartGame(int operation, int gambleId, int roomId, const long long& tableId, long long gameId,
                                       QV_API_HANDLER_ARGS);
    CQVServerCommunicatorPtr LeaveGame(int operation, int gambleId, int roomId, const long long& tableId, long long gameId,
                                       const long long& pid, bool afterGame, QV_API_HANDLER_ARGS);
    CQVServerCommunicatorPtr BecomeViewer(int operation, int gambleId, int roomId, const long long& tableId, long long gameId,
                                          long long pid, QV_API_HANDLER_ARGS);
    CQVServerCommunicatorPtr BecomePlayer(int operation, int gambleId, int roomId, const long long& tableId, long long gameId,
                                          long long pid, QV_API_HANDLER_ARGS);
    // Takes no handler arguments, so the caller has to work with the returned communicator. The
    // identity is passed by value, which adds a reference for the length of the call and does not
    // copy the identity.
    CQVServerCommunicatorPtr GetGameStatus(int operation, CIdentityPtr identity, bool direct);
    // Table and game ids go out whole: a game id past 32 bits would otherwise claim another game.
    CQVServerCommunicatorPtr ClaimReward(int operation, int gambleId, int roomId, const long long& tableId,
                                         const long long& gameId, long long pid, long long chips, int exp, int win);
    // This type is nested in CActionGameListTrans, which is why that action's header is included
    // here while the other actions are included in the source file.
    CQVServerCommunicatorPtr ListTrans(int operation, storage::CActionGameListTrans::EListTransType type,
                                       const CIdentityPtr& identity, const long long& firstTransId);
};

}} // namespace QVTemplate::server
