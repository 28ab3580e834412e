#pragma once

namespace QVTemplate { namespace manager {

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
};

}} // namespace QVTemplate::manager
