#pragma once
#include "QVApp/XSEngine/XSECampaign.h"

#include <vector>

// Receives campaign lists from the cross-sell engine, on the engine's HTTP thread (or at once on
// the caller's thread for a reward request the gate answers). failed: the service did not
// answer "suc" = 1. A delegate that goes away first calls removeDelegate.
class XSEngineDelegate
{
public:
    virtual ~XSEngineDelegate() {}
    virtual void receiveRewardCampaigns(std::vector<XSECampaign> campaigns, int httpStatus, bool failed) = 0;
    virtual void receiveXSCampaigns(std::vector<XSECampaign> campaigns, int httpStatus, bool failed) = 0;
};
