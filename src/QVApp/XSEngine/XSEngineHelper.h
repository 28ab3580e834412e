#pragma once
#include "QVFramework/http/IQVHttp.h"
#include "QVFramework/jobs/JobOutput.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

namespace QVFramework {

class CQVDeviceUtils;
class CQVHttp;
class XSEngine_android;

// Sends the engine's requests over an HTTP client of its own (created on the first request),
// opens campaign links and opens the engine's store, "app.db".
class XSEngineHelper
{
public:
    XSEngineHelper();
    // Deletes the client: never from inside one of its replies.
    ~XSEngineHelper();
    XSEngineHelper(const XSEngineHelper&) = delete;
    XSEngineHelper& operator=(const XSEngineHelper&) = delete;

    // POSTs data as the form field "data"; the type chooses the reply callback. Returns "".
    std::string sendRequestToServerWithType(int type, std::string url, std::string data, void* engine);
    void clickCampaign(std::string link);
    // Opens "<private data>/Documents/app.db" and installs it in the utility holder.
    void initQVUserDefault();
    // Waits until the latest request's reply has been handled; true when none is outstanding.
    bool waitForLastRequest(long milliseconds);

    void OnReceiveResponseWithType_XSE_CONNECT_TYPE_CONNECT(const void* sender, IQVHttp::QVHttpOutputParam& output);
    void OnReceiveResponseWithType_XSE_CONNECT_TYPE_GET_REWARD_CAMPAIGNS(const void* sender,
                                                                         IQVHttp::QVHttpOutputParam& output);
    void OnReceiveResponseWithType_XSE_CONNECT_TYPE_GET_XS_CAMPAIGNS(const void* sender,
                                                                     IQVHttp::QVHttpOutputParam& output);
    void OnReceiveResponseWithType_XSE_CONNECT_TYPE_RECEIVE_CAMPAIGN(const void* sender,
                                                                     IQVHttp::QVHttpOutputParam& output);
    void OnReceiveResponseWithType_XSE_CONNECT_TYPE_CLICK(const void* sender, IQVHttp::QVHttpOutputParam& output);

    // The engine whose reply callbacks run; set on every request.
    static std::atomic<XSEngine_android*> m_engineInstance;

private:
    void Deliver(int type, IQVHttp::QVHttpOutputParam& output);

    std::unique_ptr<CQVDeviceUtils> m_pDeviceUtils;
    std::mutex m_mutex; // the client and the latest job
    std::unique_ptr<CQVHttp> m_pHttp;
    JobOutput m_lastJob;
};

} // namespace QVFramework
