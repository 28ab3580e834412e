/*
 * Declares a stateless set of request builders: the class has no data members, so one instance can
 * serve many calls. Each method takes an operation number first and returns a communicator pointer
 * for the request it built.
 */
#pragma once
#include <string>
#include <vector>
#include "QVTemplate/server/api/CServerAPIRequest.h"

namespace QVTemplate { namespace server {

// Requests of the start and the lobby: static data, client version, lobby popups, tracking.
class CGeneralAPI
{
public:
    virtual ~CGeneralAPI() = default;

    CQVServerCommunicatorPtr GetStaticData(int operation, bool gameData, bool itemData, const std::vector<int>& gambleIds);
    CQVServerCommunicatorPtr GetClientInfo(int operation, const std::string& version);
    // The handler arguments come last through a macro, which must match QV_API_HANDLER_PARAMS in
    // the definition.
    CQVServerCommunicatorPtr SetInviteFriendToJoinGame(int operation, const std::vector<long long>& pids, int roomId,
                                                       long long tableId, int gambleId, QV_API_HANDLER_ARGS);
    CQVServerCommunicatorPtr GetLobbyPopupDetails(int operation);
    CQVServerCommunicatorPtr CrossSellRedeem(int operation, const std::string& refId, const std::string& refCode);
    CQVServerCommunicatorPtr TrackInstall(int operation, const std::string& openUdid);
    CQVServerCommunicatorPtr TrackLaunch(int operation, const std::string& openUdid);
    CQVServerCommunicatorPtr DailyNotificaitonClaimReward(int operation, int code, QV_API_HANDLER_ARGS);
};

}} // namespace QVTemplate::server
