/*
 * Passes each call on to one shared engine held in the static _instance. initWithAppId has to run
 * first: until it does, the other calls do nothing and getXSCampaignUrl returns an empty string.
 * Arguments and delegates go through unchanged, so list replies reach the delegate from the engine
 * without passing here.
 */
#include "QVApp/XSEngine/XSEngineWrap.h"

#include "QVApp/XSEngine/XSEngine_android.h"

QVFramework::XSEngine_android* XSEngineWrap::_instance = nullptr;

// The pointer is static, so constructing a wrapper clears it for every wrapper; initWithAppId must
// follow before calls get through again.
XSEngineWrap::XSEngineWrap() { _instance = nullptr; }
XSEngineWrap::~XSEngineWrap() {}

void XSEngineWrap::initWithAppId(std::string appId, std::string secretKey, std::string url, std::string appVersion)
{
    // shareEngine builds the engine on the first call only; later calls get the same engine and
    // their arguments are ignored.
    _instance = QVFramework::XSEngine_android::shareEngine(appId, secretKey, url, appVersion);
}

void XSEngineWrap::initWithAppId(std::string appId, std::string secretKey, std::string url, std::string appVersion,
                                 std::string openUdid)
{
    _instance = QVFramework::XSEngine_android::shareEngine(appId, secretKey, url, appVersion, openUdid);
}

void XSEngineWrap::connect(std::vector<int> unused)
{
    if (_instance)
        _instance->connect(unused);
}

void XSEngineWrap::getXSCampaignListWithPlaceId(int placeId, bool showInstalled, XSEngineDelegate* delegate)
{
    if (_instance)
        _instance->getXSCampaignListWithPlaceId(placeId, showInstalled, delegate);
}

void XSEngineWrap::rewardCampaignsWithDelegate(XSEngineDelegate* delegate)
{
    if (_instance)
        _instance->rewardCampaingnsWithDelegate(delegate);
}

std::string XSEngineWrap::getXSCampaignUrl(int placeId)
{
    return _instance ? _instance->getXSCampaignUrl(placeId) : std::string();
}

void XSEngineWrap::receiveCampaign(int campaignId, std::string rid, std::string rcode)
{
    if (_instance)
        _instance->receiveCampaign(campaignId, rid, rcode);
}

void XSEngineWrap::clickCampaign(std::string link)
{
    if (_instance)
        _instance->clickCampaign(link);
}

void XSEngineWrap::clickCampaign(XSECampaign campaign, bool unused)
{
    if (_instance)
        _instance->clickCampaign(campaign, unused);
}

void XSEngineWrap::sendClickPixel(XSECampaign campaign)
{
    if (_instance)
        _instance->sendClickPixel(campaign);
}

void XSEngineWrap::removeDelegate(XSEngineDelegate* delegate)
{
    if (_instance)
        _instance->removeDelegate(delegate);
}
