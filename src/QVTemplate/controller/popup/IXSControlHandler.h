#pragma once

namespace QVTemplate { namespace controller {

// What the more-games popup asks of its controller: fetch the campaign list (the answer comes
// back as the popup's RefreshList).
class IXSControlHandler
{
public:
    virtual ~IXSControlHandler() {}
    virtual void GetCampaignList() = 0;
};

}} // namespace QVTemplate::controller
