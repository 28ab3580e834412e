/*
 * Keeps one result handler per gamble id and starts the background task that recovers unclaimed
 * rewards, letting one run exist at a time. m_mutex guards the handler map and the group pointer,
 * while the run is tracked by an atomic task id, with 0 meaning idle. Queue additions and removals
 * go to the game data processor under the signed-in player's id, and fail when there is no such
 * player.
 */
#include "QVTemplate/manager/CRetryClaimRewardManager.h"

#include "DIDoruduzorOru/DBModules/CDbWorker.h"
#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/manager/CAccountManager.h"
#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/storage/model/user/CUser.h"
#include "QVTemplate/storage/store/CCoreManagerGroup.h"
#include "QVTemplate/storage/store/CGameDataProcessor.h"
#include "QVTemplate/task/CRetryClaimRewardTask.h"
#include "QVTemplate/task/CTaskManager.h"

namespace QVTemplate
{
namespace manager
{

CRetryClaimRewardManager::CRetryClaimRewardManager() : m_llRunningTaskId(0) {}

CRetryClaimRewardManager::~CRetryClaimRewardManager() {}

void CRetryClaimRewardManager::RegisterHandler(int gambleId, IRetryClaimRewardHandler* handler)
{
    Poco::FastMutex::ScopedLock lock(m_mutex);
    // insert leaves an existing entry alone. If A and then B register for id 5, A stays, and a
    // later UnRegisterHandler(5, B) changes nothing because the stored pointer is A.
    m_mapHandlers.insert(std::make_pair(gambleId, handler));
}

void CRetryClaimRewardManager::UnRegisterHandler(int gambleId, IRetryClaimRewardHandler* handler)
{
    Poco::FastMutex::ScopedLock lock(m_mutex);
    HandlerMap::iterator it = m_mapHandlers.find(gambleId);
    if (it != m_mapHandlers.end() && it->second == handler)
        m_mapHandlers.erase(it);
}

// Returns a copy made under the lock, so the caller can loop over it while others register. The
// handlers are plain pointers that the copy does not keep alive.
CRetryClaimRewardManager::HandlerMap CRetryClaimRewardManager::GetHandlerMap() const
{
    Poco::FastMutex::ScopedLock lock(m_mutex);
    return m_mapHandlers;
}

IRetryClaimRewardHandler* CRetryClaimRewardManager::GetHandler(int gambleId) const
{
    Poco::FastMutex::ScopedLock lock(m_mutex);
    HandlerMap::const_iterator it = m_mapHandlers.find(gambleId);
    return it == m_mapHandlers.end() ? nullptr : it->second;
}

void CRetryClaimRewardManager::SetCoreManagerGroup(const Poco::SharedPtr<storage::CCoreManagerGroup>& group)
{
    Poco::FastMutex::ScopedLock lock(m_mutex);
    m_spGroup = group;
}

// The inner scope frees the mutex before the core is asked, so no call into the core runs under
// this lock. A group that was set wins over the core's; with neither, the result is null.
Poco::SharedPtr<storage::CCoreManagerGroup> CRetryClaimRewardManager::Group() const
{
    {
        Poco::FastMutex::ScopedLock lock(m_mutex);
        if (!m_spGroup.isNull())
            return m_spGroup;
    }
    Poco::AutoPtr<CCore> core = CCore::GetExisting();
    return core.isNull() ? Poco::SharedPtr<storage::CCoreManagerGroup>() : core->GetCoreManagerGroup();
}

// 0 stands for no group, no account manager or no user, which the queue methods reject with their
// pid <= 0 test.
long long CRetryClaimRewardManager::CurrentPlayerId() const
{
    Poco::SharedPtr<storage::CCoreManagerGroup> group = Group();
    if (group.isNull() || group->GetAccountManager().isNull())
        return 0;
    storage::CUserPtr user = group->GetAccountManager()->GetCurrentUserCopy();
    return user.isNull() ? 0 : user->GetPid();
}

void CRetryClaimRewardManager::StartRetryProcess(task::ITaskHandler* handler)
{
    Poco::SharedPtr<storage::CCoreManagerGroup> group = Group();
    if (group.isNull() || group->GetTaskManager().isNull())
        return;
    const long long taskId = task::CAbstractTask::GenerateTaskId();
    long long idle = 0;
    // Test and claim are one atomic step, so of two simultaneous callers only one finds 0 and goes
    // on. The id is claimed before the task exists, hence the release below if its construction
    // throws.
    if (!m_llRunningTaskId.compare_exchange_strong(idle, taskId))
    {
        QV_LOG_DEBUG("A reward recovery is running already");
        return;
    }
    // The task ends the run when it has run, and also when it goes without running (stopped
    // or dropped before a worker took it), so a later build of the lobby can start another.
    task::CAbstractTaskPtr run;
    try
    {
        run = new task::CRetryClaimRewardTask(taskId, group, handler);
    }
    catch (...)
    {
        OnRetryProcessEnded(taskId);
        throw;
    }
    group->GetTaskManager()->AddTask(run);
}

void CRetryClaimRewardManager::OnRetryProcessEnded(long long taskId)
{
    // Clears the id only if it still equals taskId: with run 8 current, a late call for run 7
    // leaves 8 in place. On a mismatch the exchange overwrites only the local parameter.
    m_llRunningTaskId.compare_exchange_strong(taskId, 0);
}

int CRetryClaimRewardManager::AddClaimRewardQueue(const Poco::SharedPtr<storage::CInGameIdentity>& identity)
{
    Poco::SharedPtr<storage::CCoreManagerGroup> group = Group();
    const long long pid = CurrentPlayerId();
    // Nobody signed in: a row under no player would never be read back.
    if (group.isNull() || group->GetGameDataProcessor().isNull() || pid <= 0)
        return DIDoruduzorOru::DBModules::DB_FAILURE;
    return group->GetGameDataProcessor()->AddClaimRewardQueue(identity, pid);
}

int CRetryClaimRewardManager::RemoveClaimRewardQueue(const Poco::SharedPtr<storage::CInGameIdentity>& identity)
{
    Poco::SharedPtr<storage::CCoreManagerGroup> group = Group();
    const long long pid = CurrentPlayerId();
    if (group.isNull() || group->GetGameDataProcessor().isNull() || pid <= 0)
        return DIDoruduzorOru::DBModules::DB_FAILURE;
    return group->GetGameDataProcessor()->DelClaimRewardQueue(identity, pid);
}

} // namespace manager
} // namespace QVTemplate
