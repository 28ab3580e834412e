#pragma once

#include <Poco/SharedPtr.h>

namespace QVTemplate
{
namespace storage
{
class CInGameIdentity;
}
namespace task
{
class ITaskHandler;
}
namespace manager
{

// Settles table rewards that were never claimed: the registry of each game's result handler and
// the front door of the pending-claim queue. One instance, owned by the core and reachable through
// the core manager group; the recovery run itself is not built yet.
class CRetryClaimRewardManager
{
public:
    CRetryClaimRewardManager();
    virtual ~CRetryClaimRewardManager();

    CRetryClaimRewardManager(const CRetryClaimRewardManager&) = delete;
    CRetryClaimRewardManager& operator=(const CRetryClaimRewardManager&) = delete;

    // Queues a started hand for recovery; the queue itself comes with the recovery run.
    virtual void AddClaimRewardQueue(const Poco::SharedPtr<storage::CInGameIdentity>& /*identity*/) {}
    // Drops the game's pending claim (the player left it, or its reward was claimed).
    virtual void RemoveClaimRewardQueue(const Poco::SharedPtr<storage::CInGameIdentity>& /*identity*/) {}
    // Claims the rewards still waiting, in one background task; the handler (null: nobody) is
    // told when it ends. Every build of the lobby starts one; the recovery run fills it.
    virtual void StartRetryProcess(task::ITaskHandler* /*handler*/) {}
};

} // namespace manager
} // namespace QVTemplate
