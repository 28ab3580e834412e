/*
 * Declares the account, friend, profile and bonus calls, each returning a communicator that the
 * caller still has to send. The class has no data members, so calls do not affect one another
 * through it; what they share is the signed-in user's record behind UserInfo(). The trailing
 * arguments default to a non-async request with no handlers, and the defaults stand only in these
 * declarations, not in the definitions.
 */
#pragma once
#include <string>
#include <vector>
#include <json/json.h>
#include "QVTemplate/server/api/CServerAPIRequest.h"
#include "QVTemplate/storage/model/user/CGeneralStat.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserGiftList.h"
#include "QVTemplate/storage/model/user/CUserGift.h"

namespace QVTemplate { namespace server {

// Requests about the user's account, friends and profile.
class CUserAPI
{
public:
    // Shared ownership lets the caller and a query refer to the same vector without either having
    // to outlive the other.
    typedef Poco::SharedPtr<std::vector<int>> CIdListPtr;

    virtual ~CUserAPI() = default;

    CQVServerCommunicatorPtr Register(int operation, QV_API_HANDLER_ARGS);
    // The only unsigned pid in this class; the other methods take a signed long long.
    CQVServerCommunicatorPtr Login(int operation, const unsigned long long& pid, const std::string& passcode, QV_API_HANDLER_ARGS);
    CQVServerCommunicatorPtr LoginWithFb(int operation, const std::string& fbId, const std::string& fbToken, QV_API_HANDLER_ARGS);
    CQVServerCommunicatorPtr LinkFB(int operation, const std::string& fbId, const std::string& fbName, const std::string& fbToken, QV_API_HANDLER_ARGS);
    CQVServerCommunicatorPtr UpdateUserInfo(int operation, QV_API_HANDLER_ARGS);
    CQVServerCommunicatorPtr GetUserInfo(int operation, QV_API_HANDLER_ARGS);
    // GetFriendList(op, 1) sets wself to 1 and leaves async false, whereas
    // GetFriendRequestList(op, 1) would turn async on.
    CQVServerCommunicatorPtr GetFriendList(int operation, int wself, QV_API_HANDLER_ARGS);
    CQVServerCommunicatorPtr GetFriendRequestList(int operation, QV_API_HANDLER_ARGS);
    // The caller supplies stat and rawStats and keeps its own pointers to them in order to read
    // them later.
    CQVServerCommunicatorPtr GetUserStatList(int operation, const std::vector<int>& gambleIds, long long pid,
                                             Poco::SharedPtr<storage::CGeneralStat> stat, Poco::SharedPtr<Json::Value> rawStats,
                                             QV_API_HANDLER_ARGS);
    CQVServerCommunicatorPtr GetUserTrophyList(int operation, long long pid, CIdListPtr trophies, QV_API_HANDLER_ARGS);
    // Takes the result holders of the three single profile calls together; use it when all three
    // parts are needed for one player.
    CQVServerCommunicatorPtr GetProfileCacheListWithOutput(int operation, long long pid, CIdListPtr trophies,
                                                           storage::CUserGiftListPtr gifts,
                                                           storage::CGetInfoUserGiftList::EUserGiftListMode mode,
                                                           const std::vector<int>& gambleIds,
                                                           Poco::SharedPtr<storage::CGeneralStat> stat,
                                                           Poco::SharedPtr<Json::Value> rawStats, QV_API_HANDLER_ARGS);
    CQVServerCommunicatorPtr GetUserGiftList(int operation, long long pid, storage::CUserGiftListPtr gifts,
                                             storage::CGetInfoUserGiftList::EUserGiftListMode mode, QV_API_HANDLER_ARGS);
    CQVServerCommunicatorPtr GetUserVIPData(int operation, QV_API_HANDLER_ARGS);
    CQVServerCommunicatorPtr SetUserAddFriend(int operation, long long pid, QV_API_HANDLER_ARGS);
    CQVServerCommunicatorPtr SetUserRemoveFriend(int operation, long long pid, QV_API_HANDLER_ARGS);
    CQVServerCommunicatorPtr SetNewUserName(int operation, const std::string& name, QV_API_HANDLER_ARGS);
    CQVServerCommunicatorPtr SetUserAddFbFriend(int operation, const std::string& fbId, const std::string& fbToken, QV_API_HANDLER_ARGS);
    CQVServerCommunicatorPtr GetPlayerByPid(int operation, long long pid, QV_API_HANDLER_ARGS);
    CQVServerCommunicatorPtr ClaimDailyBonus(int operation, QV_API_HANDLER_ARGS);
    CQVServerCommunicatorPtr ClaimMhourBonus(int operation, QV_API_HANDLER_ARGS);
    CQVServerCommunicatorPtr SetUserLikeFriend(int operation, const std::vector<long long>& pids, QV_API_HANDLER_ARGS);
    // Four numeric ids follow each other, so the compiler will not catch a wrong order; keep to
    // game, room, table, then gameId.
    CQVServerCommunicatorPtr SetUserLikeFriendInGame(int operation, const std::vector<long long>& pids, int gambleId, int roomId,
                                                     long long tableId, long long gameId, QV_API_HANDLER_ARGS);
    CQVServerCommunicatorPtr UpdateApndt(int operation, const std::string& token, int setGame, QV_API_HANDLER_ARGS);
    // UpdateGcmdt(op, token, 1, true) sets amazon, not async; async needs a further argument.
    CQVServerCommunicatorPtr UpdateGcmdt(int operation, const std::string& token, int setGame, bool amazon, QV_API_HANDLER_ARGS);
};

}} // namespace QVTemplate::server
