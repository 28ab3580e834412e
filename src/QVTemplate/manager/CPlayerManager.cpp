/*
 * Builds player, profile and friend requests through the group's user API and passes each one to
 * Queue, which wraps it in a server task and adds it to the group's task manager. The caller's
 * task id and handler travel with that task, while OnReceiveResponse here does no more than print
 * the operation number. The Update methods skip the task path and write straight to the
 * user-default store. Both paths go through m_pGroup, which this class does not own, so the group
 * has to be alive whenever a method is called.
 */
#include "QVTemplate/manager/CPlayerManager.h"

#include "QVFramework/userdefault/IQVUserDefault.h"
#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/server/CQVServerCommunicator.h"
#include "QVTemplate/server/api/CUserAPI.h"
#include "QVTemplate/storage/store/CCoreManagerGroup.h"
#include "QVTemplate/task/CServerTask.h"
#include "QVTemplate/task/CTaskManager.h"

#include <iostream>

namespace QVTemplate { namespace manager {

namespace {
// Operation numbers for the requests whose number is fixed in this class. Each value is written
// out, so adding or moving an entry cannot shift another. GetUserInfo takes its 57 from the public
// kOperationUserInfo instead, and the stat, trophy and gift list requests take theirs from the
// caller.
enum
{
    eOP_SET_USER_ADD_FRIEND = 12,
    eOP_SET_USER_LIKE_FRIEND = 13,
    eOP_SET_USER_ADD_FB_FRIEND = 18,
    eOP_GET_PLAYER_BY_PID = 21,
    eOP_SET_USER_REMOVE_FRIEND = 22,
    eOP_SET_USER_LIKE_FRIEND_IN_GAME = 23,
    eOP_SET_USER_NAME = 50,
    eOP_GET_USER_VIP_DATA = 54,
    eOP_GET_PROFILE_CACHE_LIST = 60,
};
} // namespace

CPlayerManager::CPlayerManager(storage::CCoreManagerGroup* group)
    : m_pGroup(group), m_iUserFriendRequestCnt(0), m_iUserFriendPlayingCnt(0)
{
}

CPlayerManager::~CPlayerManager() {}

void CPlayerManager::OnReceiveResponse(server::CServerCommunicator* communicator)
{
    // The cast yields null both for a null pointer and for a communicator of another type, and
    // either case prints operation 0.
    server::CQVServerCommunicator* qv = dynamic_cast<server::CQVServerCommunicator*>(communicator);
    std::cout << "CPlayerManager::OnReceiveResponse. Operation = " << (qv ? qv->GetOperation() : 0) << std::endl;
}

int CPlayerManager::duplicate()
{
    // The base keeps the only count; this override just logs and returns it. Logging can follow
    // the call here, unlike in release(), because the object has just gained a reference.
    const int count = CAbstractServerCommunicatorHandler::duplicate();
    QV_LOG(QVFramework::IQVLogger::LOG_LEVEL_TRACE, "CPlayerManager::duplicate : cnt %d", count);
    return count;
}

int CPlayerManager::release()
{
    // Logged before the base may delete this object.
    QV_LOG(QVFramework::IQVLogger::LOG_LEVEL_TRACE, "CPlayerManager::release");
    return CAbstractServerCommunicatorHandler::release();
}

// ShareGroup turns the raw group pointer into a shared one that is handed to the task, so queued
// work does not depend on the raw pointer. When it returns null no task is made, the handler gets
// no call from here, and the communicator reference is dropped as the parameter goes out of scope.
void CPlayerManager::Queue(long long taskId, task::IServerHandler* handler, server::CQVServerCommunicatorPtr communicator)
{
    Poco::SharedPtr<storage::CCoreManagerGroup> group = CCore::ShareGroup(m_pGroup);
    if (group.isNull())
    {
        QV_LOG_ERROR("request dropped: the core does not hold this manager's group");
        return;
    }
    // The true flag makes the new AutoPtr take a reference of its own. Without it two pointers
    // would release the same single reference, and the communicator would be freed too early.
    Poco::AutoPtr<task::CServerTask> serverTask(new task::CServerTask(
        taskId, group, handler, Poco::AutoPtr<server::CServerCommunicator>(communicator.get(), true)));
    // The local serverTask gives up its reference on return, so the pointer passed to AddTask
    // needs a separate one, again through the true flag.
    group->GetTaskManager()->AddTask(task::CAbstractTaskPtr(serverTask.get(), true));
}

// stat and json are passed on as shared pointers, so the caller and the request refer to the same
// two objects.
void CPlayerManager::GetUserStatList(long long taskId, task::IServerHandler* handler, int operation,
                                     const std::vector<int>& gambleIds, long long uid,
                                     Poco::SharedPtr<storage::CGeneralStat> stat, Poco::SharedPtr<Json::Value> json)
{
    Queue(taskId, handler, m_pGroup->GetUserAPI()->GetUserStatList(operation, gambleIds, uid, stat, json, false));
}

// Sends the same request as GetUserStatList; only the operation number the caller picks can tell
// them apart. The inner call is virtual, so an override of GetUserStatList serves this method too.
void CPlayerManager::GetUserProfileStat(long long taskId, task::IServerHandler* handler, int operation,
                                        const std::vector<int>& gambleIds, long long uid,
                                        Poco::SharedPtr<storage::CGeneralStat> stat, Poco::SharedPtr<Json::Value> json)
{
    GetUserStatList(taskId, handler, operation, gambleIds, uid, stat, json);
}

void CPlayerManager::GetUserTrophyList(long long taskId, task::IServerHandler* handler, int operation, long long uid,
                                       CIdListPtr trophies)
{
    Queue(taskId, handler, m_pGroup->GetUserAPI()->GetUserTrophyList(operation, uid, trophies, false));
}

// One communicator covers trophies, gifts and stats, so a single task is queued where the three
// separate list methods would queue three.
void CPlayerManager::GetProfileCacheListWithOutput(long long taskId, task::IServerHandler* handler, long long uid,
                                                   CIdListPtr trophies, storage::CUserGiftListPtr gifts,
                                                   storage::CGetInfoUserGiftList::EUserGiftListMode giftListMode,
                                                   const std::vector<int>& gambleIds,
                                                   Poco::SharedPtr<storage::CGeneralStat> stat,
                                                   Poco::SharedPtr<Json::Value> json)
{
    Queue(taskId, handler,
          m_pGroup->GetUserAPI()->GetProfileCacheListWithOutput(eOP_GET_PROFILE_CACHE_LIST, uid, trophies, gifts,
                                                                 giftListMode, gambleIds, stat, json, false));
}

void CPlayerManager::GetUserGiftList(long long taskId, task::IServerHandler* handler, int operation, long long uid,
                                     storage::CUserGiftListPtr gifts,
                                     storage::CGetInfoUserGiftList::EUserGiftListMode giftListMode)
{
    Queue(taskId, handler, m_pGroup->GetUserAPI()->GetUserGiftList(operation, uid, gifts, giftListMode, false));
}

void CPlayerManager::GetUserVIPData(long long taskId, task::IServerHandler* handler)
{
    Queue(taskId, handler, m_pGroup->GetUserAPI()->GetUserVIPData(eOP_GET_USER_VIP_DATA, false));
}

void CPlayerManager::GetUserInfo(long long taskId, task::IServerHandler* handler)
{
    Queue(taskId, handler, m_pGroup->GetUserAPI()->GetUserInfo(kOperationUserInfo, false));
}

void CPlayerManager::SetUserAddFriend(long long taskId, task::IServerHandler* handler, long long friendPid)
{
    Queue(taskId, handler, m_pGroup->GetUserAPI()->SetUserAddFriend(eOP_SET_USER_ADD_FRIEND, friendPid, false));
}

void CPlayerManager::SetUserRemoveFriend(long long taskId, task::IServerHandler* handler, long long friendPid)
{
    Queue(taskId, handler, m_pGroup->GetUserAPI()->SetUserRemoveFriend(eOP_SET_USER_REMOVE_FRIEND, friendPid, false));
}

void CPlayerManager::SetUserName(long long taskId, task::IServerHandler* handler, const std::string& name)
{
    Queue(taskId, handler, m_pGroup->GetUserAPI()->SetNewUserName(eOP_SET_USER_NAME, name, false));
}

void CPlayerManager::SetUserAddFbFriend(long long taskId, task::IServerHandler* handler, const std::string& fbId,
                                        const std::string& fbToken)
{
    Queue(taskId, handler,
          m_pGroup->GetUserAPI()->SetUserAddFbFriend(eOP_SET_USER_ADD_FB_FRIEND, fbId, fbToken, false));
}

void CPlayerManager::GetPlayerByPid(long long taskId, task::IServerHandler* handler, long long pid)
{
    Queue(taskId, handler, m_pGroup->GetUserAPI()->GetPlayerByPid(eOP_GET_PLAYER_BY_PID, pid, false));
}

// The whole list goes into one request: liking 3 friends queues one task, not three. An empty list
// is not filtered out here and queues a task as well.
void CPlayerManager::SetUserLikeFriend(long long taskId, task::IServerHandler* handler,
                                       const std::vector<long long>& pids)
{
    Queue(taskId, handler, m_pGroup->GetUserAPI()->SetUserLikeFriend(eOP_SET_USER_LIKE_FRIEND, pids, false));
}

// Uses operation 23, not the 13 of SetUserLikeFriend. tableId and gameId have the same type, as do
// gambleId and roomId, so a swapped pair would compile unnoticed.
void CPlayerManager::SetUserLikeFriendInGame(long long taskId, task::IServerHandler* handler,
                                             const std::vector<long long>& pids, int gambleId, int roomId,
                                             long long tableId, long long gameId)
{
    Queue(taskId, handler,
          m_pGroup->GetUserAPI()->SetUserLikeFriendInGame(eOP_SET_USER_LIKE_FRIEND_IN_GAME, pids, gambleId, roomId,
                                                           tableId, gameId, false));
}

// toStyledString produces indented JSON text, stored as one string in place of the earlier one, so
// a reader has to parse it again.
void CPlayerManager::UpdateLocalUserStatList(const Json::Value& stats)
{
    m_pGroup->GetUserDefault()->SetString(QVFramework::eUSERDEFAULT_LOCAL_USER_STAT_LIST, stats.toStyledString());
}

// Each number has its own key: UpdateClaimBigMoneyData(3, 7) stores 3 under the A key and 7 under
// the B key.
void CPlayerManager::UpdateClaimBigMoneyData(int a, int b)
{
    m_pGroup->GetUserDefault()->SetInt(QVFramework::eUSERDEFAULT_CLAIM_BIG_MONEY_A, a);
    m_pGroup->GetUserDefault()->SetInt(QVFramework::eUSERDEFAULT_CLAIM_BIG_MONEY_B, b);
}

// Number and flag are written together on each call, so a caller changing one must pass the
// current value of the other.
void CPlayerManager::UpdateMainMenuAP(int value, bool flag)
{
    m_pGroup->GetUserDefault()->SetInt(QVFramework::eUSERDEFAULT_MAIN_MENU_AP, value);
    m_pGroup->GetUserDefault()->SetBool(QVFramework::eUSERDEFAULT_MAIN_MENU_AP_FLAG, flag);
}

void CPlayerManager::UpdateRateGameStatus(int status)
{
    m_pGroup->GetUserDefault()->SetInt(QVFramework::eUSERDEFAULT_RATE_GAME_STATUS, status);
}

}} // namespace QVTemplate::manager
