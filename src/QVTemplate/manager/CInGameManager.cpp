/*
 * Turns each table-level call into a server request and queues it as a task. A public method gets
 * a request builder from Api(), has it make a communicator carrying the operation number and
 * arguments, and passes that to Queue, which wraps it in a server task with the caller's handler.
 * The three transaction lists share one private path and differ in operation number and list kind.
 * No method writes a member after construction.
 */
#include "QVTemplate/manager/CInGameManager.h"

#include <Poco/Exception.h>

#include "QVTemplate/server/api/CInGameAPI.h"
#include "QVTemplate/storage/action/game/CActionGameGetTable.h"
#include "QVTemplate/storage/action/game/CActionGameListTrans.h"
#include "QVTemplate/storage/store/CCoreManagerGroup.h"
#include "QVTemplate/task/CServerTask.h"
#include "QVTemplate/task/CTaskManager.h"

namespace QVTemplate { namespace manager {

using server::CQVServerCommunicatorPtr;
using storage::CActionGameListTrans;

namespace {

// The group must be set, because Poco's SharedPtr throws when a null pointer is dereferenced.
// Api() accepts a missing group, so such a call gets as far as this point.
void Queue(const Poco::SharedPtr<storage::CCoreManagerGroup>& group, const long long& taskId,
           task::IServerHandler* handler, CQVServerCommunicatorPtr communicator)
{
    Poco::SharedPtr<task::CTaskManager> tasks = group->GetTaskManager();
    // Checked before the task is built, so a missing task manager reaches the caller as an
    // exception and nothing is queued.
    if (tasks.isNull())
        throw Poco::NullPointerException("CInGameManager: no task manager");
    // The true makes the new AutoPtr take its own reference. Without it, this pointer and the
    // parameter would both release the same one.
    task::CAbstractTaskPtr t(new task::CServerTask(
        taskId, group, handler, Poco::AutoPtr<server::CServerCommunicator>(communicator.get(), true)));
    tasks->AddTask(t);
}

} // namespace

// A null builder is replaced here, so Api() has a fallback for as long as the manager lives.
CInGameManager::CInGameManager(const Poco::SharedPtr<storage::CCoreManagerGroup>& group,
                               const Poco::SharedPtr<server::CInGameAPI>& api)
    : m_spCoreManagerGroup(group), m_spInGameAPI(api.isNull() ? Poco::SharedPtr<server::CInGameAPI>(new server::CInGameAPI) : api)
{
}

CInGameManager::~CInGameManager() = default;

// Asked anew for each request, so a builder the group receives after this manager was constructed
// is still picked up.
Poco::SharedPtr<server::CInGameAPI> CInGameManager::Api() const
{
    // The group's builder when the core published one: the object the core hands out.
    if (!m_spCoreManagerGroup.isNull() && !m_spCoreManagerGroup->GetInGameAPI().isNull())
        return m_spCoreManagerGroup->GetInGameAPI();
    return m_spInGameAPI;
}

void CInGameManager::GetTable(const long long& taskId, task::IServerHandler* handler, int roomId, int tableMode,
                              const long long& tableId, int gambleId)
{
    // The builder takes the gamble id before room id and table mode, unlike this method. All three
    // are ints, so the compiler would not notice a swap.
    CQVServerCommunicatorPtr communicator = Api()->GetTable(49, gambleId, roomId, tableMode, 0, false);
    // The builder takes a 32-bit table id; the server's ids are 64-bit, so the id goes on the
    // action whole (a friend's table 2^32 + 7 would otherwise be sent as 7).
    if (tableId > 0)
    {
        // Poco's cast gives null instead of throwing when the action has another type, hence the
        // test before the id is set.
        Poco::SharedPtr<storage::CActionGameGetTable> action =
            communicator->GetServerData()->GetAction().cast<storage::CActionGameGetTable>();
        if (!action.isNull())
            action->SetTableId(tableId);
    }
    // Queued last: a worker may read the request from here on, so the table id has to be on the
    // action already.
    Queue(m_spCoreManagerGroup, taskId, handler, communicator);
}

void CInGameManager::ListTrans(const long long& taskId, task::IServerHandler* handler, int operation, int kind,
                               const CIdentityPtr& identity, const long long& lastTransId)
{
    // The kind arrives as a plain int and is cast without a range check, so callers must pass a
    // value of EListTransType.
    CQVServerCommunicatorPtr communicator = Api()->ListTrans(
        operation, static_cast<CActionGameListTrans::EListTransType>(kind), identity, lastTransId);
    Queue(m_spCoreManagerGroup, taskId, handler, communicator);
}

void CInGameManager::ListPlayerTrans(const long long& taskId, task::IServerHandler* handler,
                                     const CIdentityPtr& identity, const long long& lastTransId)
{
    // Operation number and list kind belong together as a pair (46 player, 47 table, 48 game);
    // nothing further down compares them.
    ListTrans(taskId, handler, 46, CActionGameListTrans::eLIST_PLAYER_TXN, identity, lastTransId);
}

void CInGameManager::ListTableTrans(const long long& taskId, task::IServerHandler* handler,
                                    const CIdentityPtr& identity, const long long& lastTransId)
{
    ListTrans(taskId, handler, 47, CActionGameListTrans::eLIST_TABLE_TXN, identity, lastTransId);
}

void CInGameManager::ListGameTrans(const long long& taskId, task::IServerHandler* handler,
                                   const CIdentityPtr& identity, const long long& lastTransId)
{
    ListTrans(taskId, handler, 48, CActionGameListTrans::eLIST_GAME_TXN, identity, lastTransId);
}

}} // namespace QVTemplate::manager
