#pragma once
#include "QVApp/XSEngine/XSECampaign.h"
#include "QVApp/XSEngine/XSEngineDelegate.h"
#include "QVFramework/http/IQVHttp.h"

#include <json/json.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace QVFramework {

class CQVDeviceUtils;
class IQVUserDefault;
class XSEngineHelper;

// The cross-sell engine: connect (once per install), reward campaigns behind a 72-hour gate,
// campaign lists per placement, claim done, campaign page and clicks. State lives in "app.db".
// One delegate slot: a reply goes to whatever delegate is in the slot when it arrives; the slot
// is read and the delegate called under one lock, which removeDelegate also takes, so a delegate
// that removed itself is never called afterwards.
class XSEngine_android
{
public:
    enum
    {
        XSE_CONNECT_TYPE_CONNECT = 0,
        XSE_CONNECT_TYPE_GET_REWARD_CAMPAIGNS = 1,
        XSE_CONNECT_TYPE_GET_XS_CAMPAIGNS = 2,
        XSE_CONNECT_TYPE_RECEIVE_CAMPAIGN = 3,
        XSE_CONNECT_TYPE_CLICK = 4,
    };
    // Keys of the engine's store.
    enum
    {
        kKeyStopReward = 1,
        kKeyStopRewardUntil = 2,
        kKeyConnected = 3,
    };
    static const double kRewardPauseSeconds; // 72 hours

    static XSEngine_android* shareEngine();
    static XSEngine_android* shareEngine(std::string appId, std::string secretKey, std::string url,
                                         std::string appVersion);
    static XSEngine_android* shareEngine(std::string appId, std::string secretKey, std::string url,
                                         std::string appVersion, std::string openUdid);

    // The shared engine comes from shareEngine; an engine of one's own (tests) is made here.
    XSEngine_android();
    ~XSEngine_android();
    XSEngine_android(const XSEngine_android&) = delete;
    XSEngine_android& operator=(const XSEngine_android&) = delete;

    void initWithAppId(std::string appId, std::string secretKey, std::string url, std::string appVersion);
    void initWithAppId(std::string appId, std::string secretKey, std::string url, std::string appVersion,
                       std::string openUdid);

    void connect(std::vector<int> unused);
    void getXSCampaignListWithPlaceId(int placeId, bool showInstalled, XSEngineDelegate* delegate);
    void rewardCampaingnsWithDelegate(XSEngineDelegate* delegate);
    std::string getXSCampaignUrl(int placeId);
    void receiveCampaign(int campaignId, std::string rid, std::string rcode);
    void receiveCampaignCall(int campaignId, std::string rid, std::string rcode);
    void clickCampaign(std::string link);
    void clickCampaign(XSECampaign campaign, bool unused);
    void clickCampaignWithPopInApp(XSECampaign campaign, bool unused);
    void sendClickPixel(XSECampaign campaign);
    // Clears the slot when it holds delegate; waits for a call to it that is running.
    void removeDelegate(XSEngineDelegate* delegate);

    // The request document: the general members, device_info as an object, then the extra
    // (name, value) pairs, written by the styled writer.
    std::string getGeneralParamsDict(std::vector<std::string> extra);
    std::string sendRequestToServerWithType(int type, std::string url, std::string data);
    void OnReceiveHelpMsg(int type, IQVHttp::QVHttpOutputParam& output);

    static std::string string_replace(std::string text, const std::string& from, const std::string& to);
    // One campaign of a reply; throws std::runtime_error for a member that is present but not text.
    static XSECampaign parseCampaign(const Json::Value& element);

    // Unix time in seconds; the reward gate reads it.
    void setClock(std::function<double()> now);
    // Waits until the latest request's reply has been handled.
    bool waitForReplies(long milliseconds);

private:
    std::string UniqueId();
    double Now() const;
    void ResetRewardGate(const char* why);
    void SendList(int type, std::vector<XSECampaign>& campaigns, int httpStatus, bool failed);
    bool GetBool(int key, bool dflt);
    double GetDouble(int key, double dflt);
    void SetBool(int key, bool value);
    void SetSeconds(int key, double value);

    std::string m_strAppId;
    std::string m_strSecretKey; // kept, never sent or logged
    std::string m_strUrl;
    std::string m_strAppVersion;
    std::string m_strUniqueId; // override; empty unless given at start
    std::unique_ptr<XSEngineHelper> m_pHelper;
    IQVUserDefault* m_pUserDefault = nullptr; // owned by the utility holder
    std::unique_ptr<CQVDeviceUtils> m_pDeviceUtils;
    std::recursive_mutex m_delegateMutex;
    XSEngineDelegate* m_pDelegate = nullptr; // not owned
    std::function<double()> m_clock;

    static std::atomic<XSEngine_android*> s_pInstance;
};

} // namespace QVFramework
