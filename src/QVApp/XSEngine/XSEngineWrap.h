/*
 * Declares a thin front for the shared campaign engine, which is only forward-declared here, so
 * callers need just the campaign and delegate types. One of the initWithAppId overloads comes
 * before the other calls, since it fills the static pointer they go through.
 */
#pragma once
#include "QVApp/XSEngine/XSECampaign.h"
#include "QVApp/XSEngine/XSEngineDelegate.h"

#include <string>
#include <vector>

namespace QVFramework {
class XSEngine_android;
}

// The facade the template uses: every call goes to the shared engine (nothing before
// initWithAppId).
class XSEngineWrap
{
public:
    XSEngineWrap();
    virtual ~XSEngineWrap();

    void initWithAppId(std::string appId, std::string secretKey, std::string url, std::string appVersion);
    void initWithAppId(std::string appId, std::string secretKey, std::string url, std::string appVersion,
                       std::string openUdid);
    void connect(std::vector<int> unused);
    void getXSCampaignListWithPlaceId(int placeId, bool showInstalled, XSEngineDelegate* delegate);
    void rewardCampaignsWithDelegate(XSEngineDelegate* delegate);
    std::string getXSCampaignUrl(int placeId);
    void receiveCampaign(int campaignId, std::string rid, std::string rcode);
    void clickCampaign(std::string link);
    void clickCampaign(XSECampaign campaign, bool unused);
    void sendClickPixel(XSECampaign campaign);
    void removeDelegate(XSEngineDelegate* delegate);

    // Not owned: the engine is made by shareEngine and no wrapper deletes it.
    static QVFramework::XSEngine_android* _instance;
};
