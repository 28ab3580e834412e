/*
 * Sends one form of fields to the notification API, judges the JSON reply and reports the result
 * to the registered handler. Post starts the request's own HTTP client, the matching reply method
 * runs on that client's thread, and Release then queues the object for the reaper thread to
 * delete. The settings are static and shared by all requests, guarded by one mutex. Handlers must
 * be registered before sending, since the reply can arrive at once on another thread.
 */
#include "QVFramework/notification/CQVNotificationServerApiUtils.h"

#include "QVFramework/http/CQVHttp.h"
#include "QVFramework/logging/QVLoggerUtil.h"

#include <Poco/Delegate.h>

#include <json/json.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace QVFramework {

std::string CQVNotificationServerApiUtils::s_strServerApiHost;
std::string CQVNotificationServerApiUtils::s_strToken;
std::string CQVNotificationServerApiUtils::s_strOpenUdid;
std::string CQVNotificationServerApiUtils::s_strUserId;
std::string CQVNotificationServerApiUtils::s_strUserAgent;
std::string CQVNotificationServerApiUtils::s_strAppId;

namespace {

// One mutex serves all six settings. Each getter locks separately, so a request that reads several
// of them does not get a single snapshot. The mutex is never destroyed and stays usable during
// exit.
std::mutex& SettingsMutex()
{
    static std::mutex* m = new std::mutex();
    return *m;
}

void Store(std::string& slot, const std::string& v)
{
    std::lock_guard<std::mutex> lock(SettingsMutex());
    slot = v;
}

// The copy is made before the lock is released, so a caller never holds a reference to a string
// that Store may be changing.
std::string Load(const std::string& slot)
{
    std::lock_guard<std::mutex> lock(SettingsMutex());
    return slot;
}

// Destroys finished requests on its own thread: a request's client may not be destroyed on the
// client's dispatcher thread, where its reply is handled.
class Reaper
{
public:
    static Reaper& Instance()
    {
        static Reaper* reaper = new Reaper(); // for the process
        return *reaper;
    }

    // Takes ownership of the request. The thread is started by the first request added, and
    // m_started keeps it to one. Both Run and WaitIdle wait on m_changed, so notify_all is needed:
    // a single wake-up could go to a waiter in WaitIdle and leave the request in the queue.
    void Add(CQVNotificationServerApiUtils* request)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queue.push_back(request);
        ++m_pending;
        if (!m_started)
        {
            m_started = true;
            std::thread(&Reaper::Run, this).detach();
        }
        m_changed.notify_all();
    }

    // Returns false when the time runs out first. It waits on m_pending rather than on an empty
    // queue, because a request already taken from the queue may still be in its destructor.
    bool WaitIdle(long milliseconds)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return m_pending == 0; });
    }

private:
    void Run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (true)
        {
            m_changed.wait(lock, [this] { return !m_queue.empty(); });
            CQVNotificationServerApiUtils* request = m_queue.front();
            m_queue.pop_front();
            // The destructor runs unlocked, so other threads can add requests meanwhile.
            lock.unlock();
            delete request;
            lock.lock();
            // Counted down only after the delete. With two requests added, m_pending goes 2, 1, 0,
            // and reaches 0 when both are really gone.
            --m_pending;
            m_changed.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<CQVNotificationServerApiUtils*> m_queue;
    int m_pending = 0;
    bool m_started = false;
};

} // namespace

CQVNotificationServerApiUtils::CQVNotificationServerApiUtils() {}
// Defined here because the header only forward-declares CQVHttp, and destroying the unique_ptr
// needs the complete type.
CQVNotificationServerApiUtils::~CQVNotificationServerApiUtils() {}

void CQVNotificationServerApiUtils::SetServerApiHost(const std::string& v) { Store(s_strServerApiHost, v); }
void CQVNotificationServerApiUtils::SetToken(const std::string& v) { Store(s_strToken, v); }
void CQVNotificationServerApiUtils::SetOpenUdid(const std::string& v) { Store(s_strOpenUdid, v); }
void CQVNotificationServerApiUtils::SetUserId(const std::string& v) { Store(s_strUserId, v); }
void CQVNotificationServerApiUtils::SetUserAgent(const std::string& v) { Store(s_strUserAgent, v); }
void CQVNotificationServerApiUtils::SetAppId(const std::string& v) { Store(s_strAppId, v); }
std::string CQVNotificationServerApiUtils::GetServerApiHost() { return Load(s_strServerApiHost); }
std::string CQVNotificationServerApiUtils::GetToken() { return Load(s_strToken); }
std::string CQVNotificationServerApiUtils::GetOpenUdid() { return Load(s_strOpenUdid); }
std::string CQVNotificationServerApiUtils::GetUserId() { return Load(s_strUserId); }
std::string CQVNotificationServerApiUtils::GetUserAgent() { return Load(s_strUserAgent); }
std::string CQVNotificationServerApiUtils::GetAppId() { return Load(s_strAppId); }

bool CQVNotificationServerApiUtils::WaitForReleased(long milliseconds)
{
    return Reaper::Instance().WaitIdle(milliseconds);
}

void CQVNotificationServerApiUtils::RegisterNotificationImplHandler(IQVNotificationImplHandler* handler)
{
    m_pNotificationImplHandler = handler;
}

void CQVNotificationServerApiUtils::RegisterReceiveNotificationImplHandler(IQVReceiveNotificationImplHandler* handler)
{
    m_pReceiveNotificationImplHandler = handler;
}

// Must be an object's last step: the reaper may delete it before this call even returns.
void CQVNotificationServerApiUtils::Release() { Reaper::Instance().Add(this); }

void CQVNotificationServerApiUtils::UploadDeviceTokenToGameServer()
{
    IQVHttp::QVFieldMap fields;
    fields["agent"] = GetUserAgent();
    fields["app_id"] = GetAppId();
    fields["open_udid"] = GetOpenUdid();
    fields["platform"] = "1";
    fields["token"] = GetToken();
    fields["user_id"] = GetUserId();
    Post("/notification/add_device", fields, REPLY_UPLOAD);
}

void CQVNotificationServerApiUtils::ResetBadgeInGameServer(int messageId)
{
    // Read once, so that the token checked is also the token sent, even if SetToken runs in
    // between. Without a token the object is released and OnResetBadgeNumber is not called.
    const std::string token = GetToken();
    if (token.empty())
    {
        QV_LOG_DEBUG("ResetBadgeInGameServer; No token, stop!");
        Release();
        return;
    }
    IQVHttp::QVFieldMap fields;
    fields["app_id"] = GetAppId();
    fields["msg_id"] = std::to_string(messageId);
    fields["token"] = token;
    Post("/notification/reset_badge", fields, REPLY_RESET);
}

void CQVNotificationServerApiUtils::Post(const std::string& path, const IQVHttp::QVFieldMap& fields, EReply kind)
{
    const char* name = kind == REPLY_UPLOAD ? "RegisterDeviceToGameServer" : "ResetBadgeInGameServer";
    // The client is a member because it has to outlive this method and stay until the reply has
    // been handled.
    m_pHttp.reset(new CQVHttp(30, 1));
    m_pHttp->Start();
    // The scheme is added here and the path brings its own leading slash, so the host setting
    // should contain neither a scheme nor a trailing slash.
    const std::string url = "http://" + GetServerApiHost() + path;
    QV_LOG_DEBUG("%s; sUrl=%s", name, url.c_str());
    // Names and sizes only: the token and the device's identity stay out of the log.
    for (const auto& f : fields)
        QV_LOG_DEBUG("key : %s, value: (%u bytes)", f.first.c_str(), static_cast<unsigned>(f.second.size()));

    // The reply method is attached before Send, so a fast reply cannot be missed.
    IQVHttp::QVHttpEventPtr event = new IQVHttp::QVHttpEvent;
    if (kind == REPLY_UPLOAD)
        *event += Poco::delegate(this, &CQVNotificationServerApiUtils::OnReceiveUploadTokenResponse);
    else
        *event += Poco::delegate(this, &CQVNotificationServerApiUtils::OnReceiveResetBadgeResponse);
    IQVHttp::QVHttpReqConfig config(30, 1, false, "POST", IQVHttp::QVFieldMap(), true, false);
    m_pHttp->Send(url, fields, event, config, IQVHttp::QVHttpProxySetting());
    // Once sent, the reply may be handled on another thread and the object deleted, so this line
    // uses the local name and touches no member.
    QV_LOG_DEBUG("%s; wait", name);
}

// True only for a successful transfer with status 200 whose body is a JSON object like
// {"response":{"status":"SUCCESS"}}. Everything else is logged and gives false.
bool CQVNotificationServerApiUtils::ReplySucceeded(EReply kind, const IQVHttp::QVHttpOutputParam& output)
{
    const bool upload = kind == REPLY_UPLOAD;
    const char* fail = upload ? "Register; Fail" : "Reset Badge; Fail";
    QV_LOG_DEBUG("Request Result : %s", output.m_bSuccess ? "Suceess" : "Fail");
    QV_LOG_DEBUG("HTTP Status Code: %d", output.m_iHttpStatus);
    QV_LOG_DEBUG("Response String: (%u bytes)", static_cast<unsigned>(output.m_strBody.size()));
    if (!output.m_bSuccess || output.m_iHttpStatus != 200 || output.m_strBody.empty())
    {
        QV_LOG_DEBUG("%s", fail);
        return false;
    }
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    const std::string& body = output.m_strBody;
    // Valid JSON such as [1] parses but is not an object, and looking up a member by name in it
    // would be an error in JsonCpp.
    if (!reader->parse(body.data(), body.data() + body.size(), &root, &errors) || !root.isObject())
    {
        QV_LOG_DEBUG("%s", upload ? "Register; Parse Json Fail" : "Reset Badge; Fail");
        return false;
    }
    const Json::Value& response = root["response"];
    // A reply without "response" is a failure too, so the caller always hears once.
    if (!response.isObject())
    {
        QV_LOG_DEBUG("%s", fail);
        return false;
    }
    const Json::Value& status = response["status"];
    if (status.isString() && status.asString() == "SUCCESS")
    {
        QV_LOG_DEBUG("%s", upload ? "Register; Success" : "Reset Badge; Success");
        return true;
    }
    QV_LOG_DEBUG("%s", fail);
    const Json::Value& code = response["error_code"];
    // A non-string error_code is logged as empty text. The temporary string behind c_str() lives
    // until the log call has finished.
    QV_LOG_DEBUG(upload ? "Register Error Message = %s" : "Reset Badge Error Message = %s",
                 code.isString() ? code.asString().c_str() : "");
    return false;
}

void CQVNotificationServerApiUtils::OnReceiveUploadTokenResponse(const void*, IQVHttp::QVHttpOutputParam& output)
{
    const bool ok = ReplySucceeded(REPLY_UPLOAD, output);
    // An exception from the handler is caught so that Release below still runs; otherwise the
    // request and its client would never be freed.
    try
    {
        if (m_pNotificationImplHandler)
            m_pNotificationImplHandler->OnRegisterDevice(ok ? 1 : 4);
    }
    catch (...)
    {
        QV_LOG_ERROR("OnReceiveUploadTokenResponse - handler threw");
    }
    Release();
}

void CQVNotificationServerApiUtils::OnReceiveResetBadgeResponse(const void*, IQVHttp::QVHttpOutputParam& output)
{
    const bool ok = ReplySucceeded(REPLY_RESET, output);
    try
    {
        // Success is 0 here, while the upload reports success as 1, so the two codes must not be
        // mixed up.
        if (m_pReceiveNotificationImplHandler)
            m_pReceiveNotificationImplHandler->OnResetBadgeNumber(ok ? 0 : 1);
    }
    catch (...)
    {
        QV_LOG_ERROR("OnReceiveResetBadgeResponse - handler threw");
    }
    Release();
}

} // namespace QVFramework
