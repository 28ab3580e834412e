/*
 * Posts the engine's requests and routes each reply back together with its request type.
 * sendRequestToServerWithType stores the engine, attaches the callback for the type and sends; the
 * callback goes through Deliver to whichever engine is stored at that moment. The mutex covers the
 * HTTP client and the latest job. Opening links and the local store do not depend on the requests.
 */
#include "QVApp/XSEngine/XSEngineHelper.h"

#include <Poco/Exception.h>

#include "DIDoruduzorOru/DBModules/CDbWorker.h"

#include "QVApp/XSEngine/XSEngine_android.h"
#include "QVFramework/device/CQVDeviceUtils.h"
#include "QVFramework/http/CQVHttp.h"
#include "QVFramework/userdefault/CQVUserDefault.h"
#include "QVFramework/logging/QVException.h"
#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVFramework/util/QVUtility.h"
#include "QVFramework/util/Singleton.h"

#include <Poco/Delegate.h>

#include <filesystem>
#include <system_error>

namespace QVFramework {

// Static, so all helpers share one engine pointer, null until the first request. It is atomic
// because Deliver reads it without the mutex.
std::atomic<XSEngine_android*> XSEngineHelper::m_engineInstance{nullptr};

XSEngineHelper::XSEngineHelper() : m_pDeviceUtils(new CQVDeviceUtils()) {}

XSEngineHelper::~XSEngineHelper()
{
    // The client is swapped out under the lock but deleted after its release: a reply handler
    // asking for m_mutex would otherwise deadlock with a deletion that waits for it.
    std::unique_ptr<CQVHttp> http;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        http.swap(m_pHttp);
    }
    http.reset();
}

std::string XSEngineHelper::sendRequestToServerWithType(int type, std::string url, std::string data, void* engine)
{
    // Stored before the send, so that even an immediate reply finds its engine. The cast checks
    // nothing: the pointer must really be an XSEngine_android.
    m_engineInstance.store(static_cast<XSEngine_android*>(engine));
    IQVHttp::QVHttpEventPtr event = new IQVHttp::QVHttpEvent;
    // The callback signature carries no request type, so each type has a method of its own that
    // supplies it.
    switch (type)
    {
    case XSEngine_android::XSE_CONNECT_TYPE_CONNECT:
        *event += Poco::delegate(this, &XSEngineHelper::OnReceiveResponseWithType_XSE_CONNECT_TYPE_CONNECT);
        break;
    case XSEngine_android::XSE_CONNECT_TYPE_GET_REWARD_CAMPAIGNS:
        *event += Poco::delegate(this, &XSEngineHelper::OnReceiveResponseWithType_XSE_CONNECT_TYPE_GET_REWARD_CAMPAIGNS);
        break;
    case XSEngine_android::XSE_CONNECT_TYPE_GET_XS_CAMPAIGNS:
        *event += Poco::delegate(this, &XSEngineHelper::OnReceiveResponseWithType_XSE_CONNECT_TYPE_GET_XS_CAMPAIGNS);
        break;
    case XSEngine_android::XSE_CONNECT_TYPE_RECEIVE_CAMPAIGN:
        *event += Poco::delegate(this, &XSEngineHelper::OnReceiveResponseWithType_XSE_CONNECT_TYPE_RECEIVE_CAMPAIGN);
        break;
    case XSEngine_android::XSE_CONNECT_TYPE_CLICK:
        *event += Poco::delegate(this, &XSEngineHelper::OnReceiveResponseWithType_XSE_CONNECT_TYPE_CLICK);
        break;
    default:
        QV_LOG_DEBUG("not match any connect type");
        // A request of an unknown type is still sent, but no reply callback goes with it.
        event = nullptr;
        break;
    }
    IQVHttp::QVFieldMap fields;
    fields["data"] = data;
    IQVHttp::QVFieldMap headers;
    headers["User-Agent"] = "QVTEST";
    IQVHttp::QVHttpReqConfig config(30, 1, false, "POST", headers, true, false);

    // Held from the null check to the end of Send, so two threads cannot create two clients and
    // m_lastJob belongs to the latest Send.
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_pHttp)
    {
        m_pHttp.reset(new CQVHttp(30, 1));
        m_pHttp->Start();
    }
    m_lastJob = m_pHttp->Send(url, fields, event, config, IQVHttp::QVHttpProxySetting());
    // The reply arrives through the callback, not through this value.
    return std::string();
}

bool XSEngineHelper::waitForLastRequest(long milliseconds)
{
    JobOutput last;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Waiting on a copy leaves the mutex free, so other threads can send meanwhile; this wait
        // then still concerns the earlier job.
        last = m_lastJob;
    }
    return last.tryWait(milliseconds);
}

void XSEngineHelper::clickCampaign(std::string link) { m_pDeviceUtils->OpenUrl(link); }

void XSEngineHelper::initQVUserDefault()
{
    const std::string dir =
        m_pDeviceUtils->GetDirectory(IQVDeviceUtils::QVDEVICEUTIL_DIR_DOCUMENT, IQVDeviceUtils::QVDEVICEUTIL_EXTERNAL_NONE) +
        "/Documents";
    const std::string path = dir + "/app.db";
    QV_LOG_DEBUG("DB Dest Path: = %s", path.c_str());
    QV_LOG_DEBUG("DB Src Path: = %s", "");
    try
    {
        // The folder must exist before a database file can be created in it. A failure is logged
        // and the opening below is still tried, which can succeed if the folder is already there.
        DIDoruduzorOru::DBModules::CDbWorker::CreatePrivateFolders(dir);
    }
    catch (const Poco::Exception& e)
    {
        QV_LOG_ERROR("Database folder cannot be made: %s", e.displayText().c_str());
    }
    try
    {
        IQVUserDefault* store = new CQVUserDefault(path, "");
        // Not reached when the constructor throws, so the holder then keeps what it had before.
        Singleton<QVUtility>::Instance()->SetQVUserDefault(store);
    }
    catch (const QVException& e)
    {
        QV_LOG_ERROR("Database cannot create - exception : %s", e.what());
        QV_LOG_ERROR("Db path : %s \nDB name : %s", dir.c_str(), "app.db");
    }
}

void XSEngineHelper::Deliver(int type, IQVHttp::QVHttpOutputParam& output)
{
    // Loaded once, so the pointer tested is the one used even if another request stores a new
    // engine in between. Without an engine the reply is dropped.
    if (XSEngine_android* engine = m_engineInstance.load())
        engine->OnReceiveHelpMsg(type, output);
}

// Poco::delegate expects this pair of sender and argument; the sender is not needed, as the
// attached method already fixes the type.
void XSEngineHelper::OnReceiveResponseWithType_XSE_CONNECT_TYPE_CONNECT(const void*, IQVHttp::QVHttpOutputParam& output)
{
    Deliver(XSEngine_android::XSE_CONNECT_TYPE_CONNECT, output);
}

void XSEngineHelper::OnReceiveResponseWithType_XSE_CONNECT_TYPE_GET_REWARD_CAMPAIGNS(const void*,
                                                                                     IQVHttp::QVHttpOutputParam& output)
{
    Deliver(XSEngine_android::XSE_CONNECT_TYPE_GET_REWARD_CAMPAIGNS, output);
}

void XSEngineHelper::OnReceiveResponseWithType_XSE_CONNECT_TYPE_GET_XS_CAMPAIGNS(const void*,
                                                                                 IQVHttp::QVHttpOutputParam& output)
{
    Deliver(XSEngine_android::XSE_CONNECT_TYPE_GET_XS_CAMPAIGNS, output);
}

void XSEngineHelper::OnReceiveResponseWithType_XSE_CONNECT_TYPE_RECEIVE_CAMPAIGN(const void*,
                                                                                 IQVHttp::QVHttpOutputParam& output)
{
    Deliver(XSEngine_android::XSE_CONNECT_TYPE_RECEIVE_CAMPAIGN, output);
}

void XSEngineHelper::OnReceiveResponseWithType_XSE_CONNECT_TYPE_CLICK(const void*, IQVHttp::QVHttpOutputParam& output)
{
    // This constant must match the case that attaches the method, since it is what tells the
    // engine which request the reply answers.
    Deliver(XSEngine_android::XSE_CONNECT_TYPE_CLICK, output);
}

} // namespace QVFramework
