/*
 * Turns calls from the screens into queued work. For a server request, an API object builds a
 * communicator, Queue wraps it with the caller's task id and handler in a server task, and the
 * group's task manager receives that task. Start-up, log-in and Facebook linking skip the
 * communicator and queue task types of their own under a generated id. The object counts its own
 * references and deletes itself when the last one is released.
 */
#include "QVTemplate/manager/CGeneralManager.h"

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/server/api/CGeneralAPI.h"
#include "QVTemplate/server/api/CPaymentAPI.h"
#include "QVTemplate/server/api/CSocietyAPI.h"
#include "QVTemplate/server/api/CUserAPI.h"
#include "QVTemplate/storage/store/CCoreManagerGroup.h"
#include "QVTemplate/task/CLinkFbTask.h"
#include "QVTemplate/task/CLoginTask.h"
#include "QVTemplate/task/CServerTask.h"
#include "QVTemplate/task/CStartupTask.h"
#include "QVTemplate/task/CTaskManager.h"
#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/storage/store/CStaticDataProcessor.h"
#include "app/Config.h"

#include <iostream>

namespace QVTemplate { namespace manager {

namespace {
// Each value is the first argument of the API call that builds the matching request. The numbers
// have gaps, so they are written out instead of left to the enum's counting.
enum
{
    eOP_GET_SOCIETY_LIST = 4,
    eOP_GET_FRIEND_LIST = 7,
    eOP_GET_FRIEND_REQUEST_LIST = 15,
    eOP_CLAIM_DAILY_BONUS = 28,
    eOP_GET_IAP_UPSELL_LIST = 31,
    eOP_CLAIM_MHOUR_BONUS = 33,
    eOP_INVITE_FRIEND_TO_GAME = 40,
    eOP_GET_LOBBY_POPUP_DETAILS = 44,
};
} // namespace

// The count starts at 1: whoever creates the object holds the first reference and must balance it
// with release().
CGeneralManager::CGeneralManager(const Poco::SharedPtr<storage::CCoreManagerGroup>& group)
    : m_iRefCount(1), m_spGroup(group), m_iCurGambleId(Config::s_iGambleId)
{
}

CGeneralManager::~CGeneralManager() {}

void CGeneralManager::OnReceiveResponse(server::CServerCommunicator* communicator)
{
    // The cast gives null for a null pointer or another communicator type, and the line below then
    // prints 0.
    server::CQVServerCommunicator* qv = dynamic_cast<server::CQVServerCommunicator*>(communicator);
    std::cout << "CGeneralManager::OnReceiveResponse. Operation = " << (qv ? qv->GetOperation() : 0) << std::endl;
}

int CGeneralManager::duplicate()
{
    // The result of the atomic increment is kept, since reading the counter again could show
    // another thread's change.
    const int count = ++m_iRefCount;
    QV_LOG(QVFramework::IQVLogger::LOG_LEVEL_TRACE, "CGeneralManager::duplicate : cnt %d", count);
    return count;
}

int CGeneralManager::release()
{
    // Just one thread can see 0. With a count of 2 and two threads releasing, one gets 1 and the
    // other 0, and only the latter deletes.
    const int count = --m_iRefCount;
    QV_LOG(QVFramework::IQVLogger::LOG_LEVEL_TRACE, "CGeneralManager::release : cnt %d", count);
    if (count == 0)
    {
        QV_LOG(QVFramework::IQVLogger::LOG_LEVEL_TRACE, "CGeneralManager::release : Delete");
        // The object must have come from new. No member may be touched after this, which is why
        // the return below uses the local count.
        delete this;
    }
    return count;
}

void CGeneralManager::Queue(long long taskId, task::IServerHandler* handler, server::CQVServerCommunicatorPtr communicator)
{
    // The flag true makes the new pointer take a reference of its own, so the communicator
    // outlives the parameter, which drops its reference when this method ends.
    Poco::AutoPtr<task::CServerTask> serverTask(new task::CServerTask(
        taskId, m_spGroup, handler, Poco::AutoPtr<server::CServerCommunicator>(communicator.get(), true)));
    // Shared in the same way: serverTask gives up its reference on return, and the pointer passed
    // on has its own.
    m_spGroup->GetTaskManager()->AddTask(task::CAbstractTaskPtr(serverTask.get(), true));
}

void CGeneralManager::ClaimDailyBonus(long long taskId, task::IServerHandler* handler)
{
    Queue(taskId, handler, m_spGroup->GetUserAPI()->ClaimDailyBonus(eOP_CLAIM_DAILY_BONUS, false));
}

void CGeneralManager::ClaimMultiHoursBonus(long long taskId, task::IServerHandler* handler)
{
    Queue(taskId, handler, m_spGroup->GetUserAPI()->ClaimMhourBonus(eOP_CLAIM_MHOUR_BONUS, false));
}

void CGeneralManager::CheckTimeLimitBonus()
{
    std::cout << "CGeneralManager::CheckTimeLimitBonus" << m_iRefCount.load() << std::endl;
}

void CGeneralManager::GetSocietyList(long long taskId, task::IServerHandler* handler)
{
    // The API object lives only for this call; what goes into the queue is the communicator it
    // returned.
    server::CSocietyAPI society;
    Queue(taskId, handler, society.GetSocietyList(eOP_GET_SOCIETY_LIST, false));
}

void CGeneralManager::GetFriendList(long long taskId, task::IServerHandler* handler, int withSelf)
{
    Queue(taskId, handler, m_spGroup->GetUserAPI()->GetFriendList(eOP_GET_FRIEND_LIST, withSelf, false));
}

void CGeneralManager::GetFriendRequestList(long long taskId, task::IServerHandler* handler)
{
    Queue(taskId, handler, m_spGroup->GetUserAPI()->GetFriendRequestList(eOP_GET_FRIEND_REQUEST_LIST, false));
}

void CGeneralManager::GetIAPUpsellList(long long taskId, task::IServerHandler* handler, int upsellType)
{
    std::cout << "CGeneralManager::GetIAPUpsellList" << m_iRefCount.load() << std::endl;
    Queue(taskId, handler, m_spGroup->GetPaymentAPI()->GetIAPUpsellList(eOP_GET_IAP_UPSELL_LIST, upsellType));
}

void CGeneralManager::SetInviteFriendToJoinGame(long long taskId, task::IServerHandler* handler,
                                                std::vector<long long> friendPids, int gambleId, int roomId,
                                                long long tableId)
{
    // The API takes room, table and then gamble, while this method takes gamble first. All three
    // are integers, so a swapped pair would still compile.
    Queue(taskId, handler,
          m_spGroup->GetGeneralAPI()->SetInviteFriendToJoinGame(eOP_INVITE_FRIEND_TO_GAME, friendPids, roomId, tableId,
                                                                gambleId, false));
}

void CGeneralManager::GetLobbyPopupDetails(long long taskId, task::IServerHandler* handler)
{
    Queue(taskId, handler, m_spGroup->GetGeneralAPI()->GetLobbyPopupDetails(eOP_GET_LOBBY_POPUP_DETAILS));
}

Json::Value CGeneralManager::GetRoomList()
{
    // Screens may ask before the core or its store exists; both cases give the null JSON value.
    Poco::AutoPtr<CCore> core = CCore::GetExisting();
    if (core.isNull() || core->GetStaticDataProcessor().isNull())
        return Json::Value();
    return core->GetStaticDataProcessor()->GetRoolListJson();
}

void CGeneralManager::EnterGame(task::ITaskHandler* handler)
{
    // The id is generated here and not returned, so the caller follows the task through its
    // handler alone.
    Poco::AutoPtr<task::CStartupTask> startup(
        new task::CStartupTask(task::CAbstractTask::GenerateTaskId(), m_spGroup, handler));
    m_spGroup->GetTaskManager()->AddTask(task::CAbstractTaskPtr(startup.get(), true));
}

void CGeneralManager::Login(task::ITaskHandler* handler, unsigned long long playerId, const std::string& passcode)
{
    // The player id and passcode go straight into the task; this object keeps neither.
    Poco::AutoPtr<task::CLoginTask> login(
        new task::CLoginTask(task::CAbstractTask::GenerateTaskId(), playerId, passcode, m_spGroup, handler));
    m_spGroup->GetTaskManager()->AddTask(task::CAbstractTaskPtr(login.get(), true));
}

void CGeneralManager::LinkFb(task::ITaskHandler* handler, const std::string& fbId, const std::string& fbName,
                             const std::string& fbToken)
{
    // Id, name and token are all strings, so the compiler would not notice a changed order.
    Poco::AutoPtr<task::CLinkFbTask> link(
        new task::CLinkFbTask(task::CAbstractTask::GenerateTaskId(), fbId, fbName, fbToken, m_spGroup, handler));
    m_spGroup->GetTaskManager()->AddTask(task::CAbstractTaskPtr(link.get(), true));
}

}} // namespace QVTemplate::manager
