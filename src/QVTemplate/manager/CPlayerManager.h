/*
 * Couples server requests, which run as queued tasks, with small values that are set and read on
 * the spot. The request methods share one shape: a task id and a handler first, then the arguments
 * of the request, and all of them end in the private Queue. The friend counters live only in
 * memory, and the Update methods write to the user-default store of the group. The object is
 * reference-counted through duplicate and release, so holders should keep it in a counted pointer
 * and not delete it directly.
 */
#pragma once
#include "QVTemplate/server/CAbstractServerCommunicatorHandler.h"
#include "QVTemplate/server/CQVServerCommunicator.h"
#include "QVTemplate/storage/model/user/CGeneralStat.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserGiftList.h"
#include "QVTemplate/storage/model/user/CUserGift.h"

#include <Poco/SharedPtr.h>
#include <json/json.h>

#include <string>
#include <vector>

namespace QVTemplate { namespace storage { class CCoreManagerGroup; } }
namespace QVTemplate { namespace task { class IServerHandler; } }

namespace QVTemplate { namespace manager {

// Turns the screens' player, profile and friend requests into queued server tasks and keeps a
// few small player values for the start-up and rating flows.
class CPlayerManager : public server::CAbstractServerCommunicatorHandler
{
public:
    // The list is shared, not copied: the caller's pointer and the one passed into the request
    // lead to the same vector.
    typedef Poco::SharedPtr<std::vector<int>> CIdListPtr;

    // The group holds this manager, so the manager does not own the group back.
    explicit CPlayerManager(storage::CCoreManagerGroup* group);
    // Leaves m_pGroup alone, since deleting the group from here would destroy the object that
    // holds this manager.
    ~CPlayerManager() override;

    void OnReceiveResponse(server::CServerCommunicator* communicator) override;
    // Poco::AutoPtr calls duplicate and release by these names and ignores what they return, so
    // the returned count serves only direct callers.
    int duplicate() override;
    int release() override;

    // The caller supplies the operation number here, as in the trophy and gift list requests, so
    // different screens can send the same request under different numbers.
    virtual void GetUserStatList(long long taskId, task::IServerHandler* handler, int operation,
                                 const std::vector<int>& gambleIds, long long uid,
                                 Poco::SharedPtr<storage::CGeneralStat> stat, Poco::SharedPtr<Json::Value> json);
    virtual void GetUserProfileStat(long long taskId, task::IServerHandler* handler, int operation,
                                    const std::vector<int>& gambleIds, long long uid,
                                    Poco::SharedPtr<storage::CGeneralStat> stat, Poco::SharedPtr<Json::Value> json);
    virtual void GetUserTrophyList(long long taskId, task::IServerHandler* handler, int operation, long long uid,
                                   CIdListPtr trophies);
    virtual void GetProfileCacheListWithOutput(long long taskId, task::IServerHandler* handler, long long uid,
                                               CIdListPtr trophies, storage::CUserGiftListPtr gifts,
                                               storage::CGetInfoUserGiftList::EUserGiftListMode giftListMode,
                                               const std::vector<int>& gambleIds,
                                               Poco::SharedPtr<storage::CGeneralStat> stat,
                                               Poco::SharedPtr<Json::Value> json);
    virtual void GetUserGiftList(long long taskId, task::IServerHandler* handler, int operation, long long uid,
                                 storage::CUserGiftListPtr gifts,
                                 storage::CGetInfoUserGiftList::EUserGiftListMode giftListMode);
    virtual void GetUserVIPData(long long taskId, task::IServerHandler* handler);
    // Reads the signed-in user's account again (operation kOperationUserInfo); the reply writes
    // the shared record, so a screen refreshed from it shows the server's figures.
    static constexpr int kOperationUserInfo = 57;
    // Takes no player id, unlike GetPlayerByPid, because it concerns the signed-in user only.
    virtual void GetUserInfo(long long taskId, task::IServerHandler* handler);
    virtual void SetUserAddFriend(long long taskId, task::IServerHandler* handler, long long friendPid);
    virtual void SetUserRemoveFriend(long long taskId, task::IServerHandler* handler, long long friendPid);
    virtual void SetUserName(long long taskId, task::IServerHandler* handler, const std::string& name);
    virtual void SetUserAddFbFriend(long long taskId, task::IServerHandler* handler, const std::string& fbId,
                                    const std::string& fbToken);
    virtual void GetPlayerByPid(long long taskId, task::IServerHandler* handler, long long pid);
    virtual void SetUserLikeFriend(long long taskId, task::IServerHandler* handler, const std::vector<long long>& pids);
    virtual void SetUserLikeFriendInGame(long long taskId, task::IServerHandler* handler,
                                         const std::vector<long long>& pids, int gambleId, int roomId,
                                         long long tableId, long long gameId);

    // Despite the Set prefix it shares with SetUserName and the friend requests, this queues
    // nothing: the count is kept in memory and is lost with the object.
    virtual void SetUserFriendRequestCnt(const int& count) { m_iUserFriendRequestCnt = count; }
    // The const and non-const getters are separate virtual functions returning the same field. A
    // subclass that overrides one must override the other too, or the result depends on whether
    // the caller's pointer is const.
    virtual int GetUserFriendRequestCnt() const { return m_iUserFriendRequestCnt; }
    virtual int GetUserFriendRequestCnt() { return m_iUserFriendRequestCnt; }
    virtual void SetUserFriendPlayingCnt(const int& count) { m_iUserFriendPlayingCnt = count; }
    virtual int GetUserFriendPlayingCnt() const { return m_iUserFriendPlayingCnt; }
    virtual int GetUserFriendPlayingCnt() { return m_iUserFriendPlayingCnt; }

    // This and the next three methods are not virtual and take no handler: the values are handed
    // to the store before the call returns, and no completion is reported.
    void UpdateLocalUserStatList(const Json::Value& stats);
    void UpdateClaimBigMoneyData(int a, int b);
    void UpdateMainMenuAP(int value, bool flag);
    void UpdateRateGameStatus(int status);

private:
    // Takes the communicator by counted pointer, so the reference held by the parameter ends with
    // the call and the task must hold its own.
    void Queue(long long taskId, task::IServerHandler* handler, server::CQVServerCommunicatorPtr communicator);

    // Set once in the constructor without a null check and used by each request and Update method,
    // so it must point to a live group.
    storage::CCoreManagerGroup* m_pGroup; // not owned
    // Both counters start at 0, so a reader cannot tell "not set yet" from "none".
    int m_iUserFriendRequestCnt;
    int m_iUserFriendPlayingCnt;
};

}} // namespace QVTemplate::manager
