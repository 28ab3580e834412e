/*
 * Turns account, friend, profile and bonus calls into requests that are not yet sent. Each method
 * starts a CServerAPIRequest from the operation and handler arguments, chains an action, queries
 * or both, and returns the communicator through the conversion operator. Ids, names and tokens are
 * not checked, so empty or zero values go on as given. Some queries are given shared pointers from
 * the caller for their results, while the signed-in user's data goes through UserInfo() into the
 * shared record.
 */
#include "QVTemplate/server/api/CUserAPI.h"
#include "QVTemplate/storage/action/user/CActionUserAddFriend.h"
#include "QVTemplate/storage/action/user/CActionUserClaimDailyBonus.h"
#include "QVTemplate/storage/action/user/CActionUserClaimMultiHrsBonus.h"
#include "QVTemplate/storage/action/user/CActionUserFbAddFriend.h"
#include "QVTemplate/storage/action/user/CActionUserFbLink.h"
#include "QVTemplate/storage/action/user/CActionUserLikeFriend.h"
#include "QVTemplate/storage/action/user/CActionUserLogin.h"
#include "QVTemplate/storage/action/user/CActionUserRemoveFriend.h"
#include "QVTemplate/storage/action/user/CActionUserUpdateApndt.h"
#include "QVTemplate/storage/action/user/CActionUserUpdateGcmdt.h"
#include "QVTemplate/storage/action/user/CActionUserUpdateUserName.h"
#include "QVTemplate/storage/getinfo/game/CGetInfoBaseMhourBonusList.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoPlayerInfo.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserFriendList.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserFriendRequestCnt.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserFriendRequestList.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserFriendStatus.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserLikeStatus.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserMhourBonus.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserStatList.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserTrophyList.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserVIPPoint.h"
#include "QVTemplate/storage/getinfo/game/CGetInfoVipList.h"
#include "QVTemplate/utils/CSystemUtilFactory.h"

namespace QVTemplate { namespace server {

using namespace storage;

namespace {

// Asks the system utilities on each call, while the request is being built. All three login forms
// use it, so those utilities must be ready before the first login.
std::string OpenUDID()
{
    return utils::CSystemUtilFactory::GetSystemUtils()->GetOpenUDID();
}

} // namespace

// Registration uses the same action class as the two logins. Passing the device id alone selects
// the constructor without an account.
CQVServerCommunicatorPtr CUserAPI::Register(int operation, QV_API_HANDLER_PARAMS)
{
    return QV_API_HANDLER_REQUEST(operation).Action(new CActionUserLogin(OpenUDID()));
}

// Player ids stay 64-bit: the server hands out ids beyond 32 bits.
CQVServerCommunicatorPtr CUserAPI::Login(int operation, const unsigned long long& pid, const std::string& passcode,
                                         QV_API_HANDLER_PARAMS)
{
    // The cast gives the signed type that the other methods use for player ids. An id such as
    // 5000000000 keeps its value; one above 9223372036854775807 would turn negative.
    return QV_API_HANDLER_REQUEST(operation).Action(new CActionUserLogin(OpenUDID(), static_cast<long long>(pid), passcode));
}

CQVServerCommunicatorPtr CUserAPI::LoginWithFb(int operation, const std::string& fbId, const std::string& fbToken,
                                               QV_API_HANDLER_PARAMS)
{
    // A string in second place, where Login passes a number, is what selects the fb constructor.
    return QV_API_HANDLER_REQUEST(operation).Action(new CActionUserLogin(OpenUDID(), fbId, fbToken));
}

// Carries no user info query, so a caller who wants the shared user record refreshed after linking
// has to ask for that separately.
CQVServerCommunicatorPtr CUserAPI::LinkFB(int operation, const std::string& fbId, const std::string& fbName,
                                          const std::string& fbToken, QV_API_HANDLER_PARAMS)
{
    return QV_API_HANDLER_REQUEST(operation).Action(new CActionUserFbLink(fbId, fbName, fbToken));
}

// Has no action and takes no new values: it asks for the user info and refreshes the shared
// record.
CQVServerCommunicatorPtr CUserAPI::UpdateUserInfo(int operation, QV_API_HANDLER_PARAMS)
{
    return QV_API_HANDLER_REQUEST(operation).UserInfo();
}

// Builds the same request as UpdateUserInfo, so only the operation number passed in can tell the
// two apart.
CQVServerCommunicatorPtr CUserAPI::GetUserInfo(int operation, QV_API_HANDLER_PARAMS)
{
    return QV_API_HANDLER_REQUEST(operation).UserInfo();
}

CQVServerCommunicatorPtr CUserAPI::GetFriendList(int operation, int wself, QV_API_HANDLER_PARAMS)
{
    return QV_API_HANDLER_REQUEST(operation).Query(new CGetInfoUserFriendList(wself));
}

CQVServerCommunicatorPtr CUserAPI::GetFriendRequestList(int operation, QV_API_HANDLER_PARAMS)
{
    return QV_API_HANDLER_REQUEST(operation).Query(new CGetInfoUserFriendRequestList);
}

// Nothing here creates stat or rawStats; the query receives the pointers just as the caller passed
// them.
CQVServerCommunicatorPtr CUserAPI::GetUserStatList(int operation, const std::vector<int>& gambleIds, long long pid,
                                                   Poco::SharedPtr<CGeneralStat> stat, Poco::SharedPtr<Json::Value> rawStats,
                                                   QV_API_HANDLER_PARAMS)
{
    return QV_API_HANDLER_REQUEST(operation).Query(new CGetInfoUserStatList(gambleIds, pid, stat, rawStats));
}

CQVServerCommunicatorPtr CUserAPI::GetUserTrophyList(int operation, long long pid, CIdListPtr trophies, QV_API_HANDLER_PARAMS)
{
    return QV_API_HANDLER_REQUEST(operation).Query(new CGetInfoUserTrophyList(pid, trophies));
}

// Puts the trophy, gift and statistics queries into one request, under one operation and one set
// of handlers. Each query is built with the same arguments as in GetUserTrophyList,
// GetUserGiftList and GetUserStatList, so a change to one of those constructors has to be made
// here too. The same pid goes to all three, which keeps the profile from mixing players.
CQVServerCommunicatorPtr CUserAPI::GetProfileCacheListWithOutput(int operation, long long pid, CIdListPtr trophies,
                                                                 CUserGiftListPtr gifts,
                                                                 CGetInfoUserGiftList::EUserGiftListMode mode,
                                                                 const std::vector<int>& gambleIds,
                                                                 Poco::SharedPtr<CGeneralStat> stat,
                                                                 Poco::SharedPtr<Json::Value> rawStats, QV_API_HANDLER_PARAMS)
{
    return QV_API_HANDLER_REQUEST(operation)
        .Query(new CGetInfoUserTrophyList(pid, trophies))
        .Query(new CGetInfoUserGiftList(pid, gifts, mode))
        .Query(new CGetInfoUserStatList(gambleIds, pid, stat, rawStats));
}

CQVServerCommunicatorPtr CUserAPI::GetUserGiftList(int operation, long long pid, CUserGiftListPtr gifts,
                                                   CGetInfoUserGiftList::EUserGiftListMode mode, QV_API_HANDLER_PARAMS)
{
    return QV_API_HANDLER_REQUEST(operation).Query(new CGetInfoUserGiftList(pid, gifts, mode));
}

// Puts the VIP points and the VIP list into one request, so the caller need not match up two
// separate answers.
CQVServerCommunicatorPtr CUserAPI::GetUserVIPData(int operation, QV_API_HANDLER_PARAMS)
{
    return QV_API_HANDLER_REQUEST(operation).Query(new CGetInfoUserVIPPoint).Query(new CGetInfoVipList);
}

// The friend request count is asked for along with the action, so a fresh number needs no second
// request. The friend list is not included; GetFriendList fetches it.
CQVServerCommunicatorPtr CUserAPI::SetUserAddFriend(int operation, long long pid, QV_API_HANDLER_PARAMS)
{
    return QV_API_HANDLER_REQUEST(operation).Action(new CActionUserAddFriend(pid)).Query(new CGetInfoUserFriendRequestCnt);
}

// Mirrors SetUserAddFriend with the opposite action and the same count query, so a caller can
// treat both answers alike.
CQVServerCommunicatorPtr CUserAPI::SetUserRemoveFriend(int operation, long long pid, QV_API_HANDLER_PARAMS)
{
    return QV_API_HANDLER_REQUEST(operation).Action(new CActionUserRemoveFriend(pid)).Query(new CGetInfoUserFriendRequestCnt);
}

// The new name is not written to the shared user record here; that record is filled from the user
// info asked for alongside the change.
CQVServerCommunicatorPtr CUserAPI::SetNewUserName(int operation, const std::string& name, QV_API_HANDLER_PARAMS)
{
    return QV_API_HANDLER_REQUEST(operation).Action(new CActionUserUpdateUserName(name)).UserInfo();
}

// Takes an fb id and token in place of a pid and, unlike SetUserAddFriend, asks for no request
// count.
CQVServerCommunicatorPtr CUserAPI::SetUserAddFbFriend(int operation, const std::string& fbId, const std::string& fbToken,
                                                      QV_API_HANDLER_PARAMS)
{
    return QV_API_HANDLER_REQUEST(operation).Action(new CActionUserFbAddFriend(fbId, fbToken));
}

// Asks for the player's info, like status and friend status together, all for the same pid. There
// is no UserInfo() step, so the request does not ask for the signed-in user's record.
CQVServerCommunicatorPtr CUserAPI::GetPlayerByPid(int operation, long long pid, QV_API_HANDLER_PARAMS)
{
    return QV_API_HANDLER_REQUEST(operation)
        .Query(new CGetInfoPlayerInfo(pid))
        .Query(new CGetInfoUserLikeStatus(pid))
        .Query(new CGetInfoUserFriendStatus(pid));
}

// Chains the user info to the claim, so one request covers both and the shared record need not
// wait for a later GetUserInfo.
CQVServerCommunicatorPtr CUserAPI::ClaimDailyBonus(int operation, QV_API_HANDLER_PARAMS)
{
    return QV_API_HANDLER_REQUEST(operation).Action(new CActionUserClaimDailyBonus).UserInfo();
}

// The longest chain here: one action and three queries. Besides the user info it asks for the
// user's own bonus and the base bonus list, so the caller can update both after a claim.
CQVServerCommunicatorPtr CUserAPI::ClaimMhourBonus(int operation, QV_API_HANDLER_PARAMS)
{
    return QV_API_HANDLER_REQUEST(operation)
        .Action(new CActionUserClaimMultiHrsBonus)
        .Query(new CGetInfoUserMhourBonus)
        .Query(new CGetInfoBaseMhourBonusList)
        .UserInfo();
}

// The whole list goes into a single action. An empty vector is not stopped here and still yields a
// request.
CQVServerCommunicatorPtr CUserAPI::SetUserLikeFriend(int operation, const std::vector<long long>& pids, QV_API_HANDLER_PARAMS)
{
    return QV_API_HANDLER_REQUEST(operation).Action(new CActionUserLikeFriend(pids));
}

// Uses the same action class as SetUserLikeFriend, through the constructor that also takes the
// game, room and table ids.
CQVServerCommunicatorPtr CUserAPI::SetUserLikeFriendInGame(int operation, const std::vector<long long>& pids, int gambleId,
                                                           int roomId, long long tableId, long long gameId, QV_API_HANDLER_PARAMS)
{
    return QV_API_HANDLER_REQUEST(operation).Action(new CActionUserLikeFriend(pids, gambleId, roomId, tableId, gameId));
}

// Not interchangeable with CNoticeAPI::UpdateApndt: that one uses another action class and has no
// setGame value.
CQVServerCommunicatorPtr CUserAPI::UpdateApndt(int operation, const std::string& token, int setGame, QV_API_HANDLER_PARAMS)
{
    return QV_API_HANDLER_REQUEST(operation).Action(new CActionUserUpdateApndt(token, setGame));
}

// setGame goes before amazon. An int and a bool convert to each other silently, so swapping them
// would still compile.
CQVServerCommunicatorPtr CUserAPI::UpdateGcmdt(int operation, const std::string& token, int setGame, bool amazon,
                                               QV_API_HANDLER_PARAMS)
{
    return QV_API_HANDLER_REQUEST(operation).Action(new CActionUserUpdateGcmdt(token, setGame, amazon));
}

}} // namespace QVTemplate::server
