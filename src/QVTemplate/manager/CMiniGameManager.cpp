/*
 * Looks up mini-game settings in the static-data store and queues the reward claim of a played
 * game as a server task. The two paths are independent: the lookup needs SetStaticDataProcessor to
 * have been called, the claim needs a group with a task manager. The claim does not compare its
 * values with the settings.
 */
#include "QVTemplate/manager/CMiniGameManager.h"

#include <Poco/Exception.h>

#include "QVTemplate/server/api/CMiniGameAPI.h"
#include "QVTemplate/storage/store/CCoreManagerGroup.h"
#include "QVTemplate/storage/store/CStaticDataProcessor.h"
#include "QVTemplate/task/CServerTask.h"
#include "QVTemplate/task/CTaskManager.h"

namespace QVTemplate { namespace manager {

// The group is only stored here; whether it has a task manager is tested at each claim.
CMiniGameManager::CMiniGameManager(const Poco::SharedPtr<storage::CCoreManagerGroup>& group,
                                   const Poco::SharedPtr<server::CMiniGameAPI>& api)
    : m_spCoreManagerGroup(group),
      m_spMiniGameAPI(api.isNull() ? Poco::SharedPtr<server::CMiniGameAPI>(new server::CMiniGameAPI) : api)
{
}

CMiniGameManager::~CMiniGameManager() = default;

void CMiniGameManager::SetStaticDataProcessor(const Poco::SharedPtr<storage::CStaticDataProcessor>& store)
{
    m_spStaticDataProcessor = store;
}

Poco::SharedPtr<storage::CMiniGame> CMiniGameManager::GetMiniGameInfo(storage::CMiniGame::EMiniGameId id, int level)
{
    if (m_spStaticDataProcessor.isNull())
        throw Poco::NullPointerException("CMiniGameManager: no static-data store");
    return m_spStaticDataProcessor->GetMiniGame(id, level);
}

void CMiniGameManager::ClaimMiniGameReward(const long long& taskId, task::IServerHandler* handler, int miniGameId,
                                           int level, int useTicket, int like, int gift, int chip, int gold,
                                           int ticket, int win)
{
    // The operation number is followed by nine ints in this method's own order, so a swapped pair
    // would still compile.
    server::CQVServerCommunicatorPtr c =
        m_spMiniGameAPI->ClaimMiniGameReward(20, miniGameId, level, useTicket, like, gift, chip, gold, ticket, win);
    // Throws before a task exists, so nothing is queued.
    if (m_spCoreManagerGroup.isNull() || m_spCoreManagerGroup->GetTaskManager().isNull())
        throw Poco::NullPointerException("CMiniGameManager: no task manager");
    // The true adds a reference for the task's pointer, since c releases its own when this method
    // returns.
    task::CAbstractTaskPtr t(new task::CServerTask(taskId, m_spCoreManagerGroup, handler,
                                                   Poco::AutoPtr<server::CServerCommunicator>(c.get(), true)));
    m_spCoreManagerGroup->GetTaskManager()->AddTask(t);
}

}} // namespace QVTemplate::manager
