#pragma once

#include <atomic>
#include <map>

#include <Poco/Mutex.h>
#include <Poco/SharedPtr.h>

namespace QVTemplate
{
namespace storage
{
class CInGameIdentity;
class CCoreManagerGroup;
} // namespace storage
namespace task
{
class ITaskHandler;
}
namespace manager
{

class IRetryClaimRewardHandler;

// Settles table rewards that were never claimed: the registry of each game's result handler and
// the front door of the pending-claim queue in "game.db". One instance, owned by the core and
// reachable through the core manager group.
class CRetryClaimRewardManager
{
public:
    typedef std::map<int, IRetryClaimRewardHandler*> HandlerMap;

    CRetryClaimRewardManager();
    virtual ~CRetryClaimRewardManager();

    CRetryClaimRewardManager(const CRetryClaimRewardManager&) = delete;
    CRetryClaimRewardManager& operator=(const CRetryClaimRewardManager&) = delete;

    // A gamble id keeps the first handler registered for it.
    virtual void RegisterHandler(int gambleId, IRetryClaimRewardHandler* handler);
    // Only the handler registered for the gamble id is taken out.
    virtual void UnRegisterHandler(int gambleId, IRetryClaimRewardHandler* handler);
    // Claims the rewards still waiting, in one background task; the handler (null: nobody) is
    // told when it ends. Every build of the lobby asks for one; while one runs, another would
    // claim the same games again, so the ask is dropped.
    virtual void StartRetryProcess(task::ITaskHandler* handler);
    // The queue of the signed-in user, by the user's player id at the moment of the call; the
    // store's result code.
    virtual int AddClaimRewardQueue(const Poco::SharedPtr<storage::CInGameIdentity>& identity);
    virtual int RemoveClaimRewardQueue(const Poco::SharedPtr<storage::CInGameIdentity>& identity);
    virtual HandlerMap GetHandlerMap() const;

    // The handler of a gamble id, null when none.
    IRetryClaimRewardHandler* GetHandler(int gambleId) const;
    // The services the queue and the recovery task use; the core's unless set.
    void SetCoreManagerGroup(const Poco::SharedPtr<storage::CCoreManagerGroup>& group);
    // Told by the recovery task when its run is over, or when it goes without having run; only
    // the task of the current run ends it.
    void OnRetryProcessEnded(long long taskId);
    bool IsRetryProcessRunning() const { return m_llRunningTaskId.load() != 0; }

private:
    Poco::SharedPtr<storage::CCoreManagerGroup> Group() const;
    long long CurrentPlayerId() const;

    mutable Poco::FastMutex m_mutex;
    HandlerMap m_mapHandlers;
    Poco::SharedPtr<storage::CCoreManagerGroup> m_spGroup;
    std::atomic<long long> m_llRunningTaskId; // 0: no run
};

} // namespace manager
} // namespace QVTemplate
