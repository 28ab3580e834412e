#pragma once
#include "QVFramework/http/IQVHttp.h"
#include "QVFramework/notification/IQVNotificationImplHandler.h"
#include "QVFramework/notification/IQVReceiveNotificationImplHandler.h"

#include <memory>
#include <string>

namespace QVFramework {

class CQVHttp;

// One request to the notification API over an HTTP client of its own. Create it with new,
// register the handler that gets the outcome, then send: the object releases itself (and its
// client) once its reply has been handled, or at once when nothing was sent. The release runs
// on a thread of its own, never on the client's dispatcher thread.
class CQVNotificationServerApiUtils
{
public:
    CQVNotificationServerApiUtils();
    virtual ~CQVNotificationServerApiUtils();
    CQVNotificationServerApiUtils(const CQVNotificationServerApiUtils&) = delete;
    CQVNotificationServerApiUtils& operator=(const CQVNotificationServerApiUtils&) = delete;

    void RegisterNotificationImplHandler(IQVNotificationImplHandler* handler);
    void RegisterReceiveNotificationImplHandler(IQVReceiveNotificationImplHandler* handler);

    // The add-device request (reports 1 or 4 through OnRegisterDevice).
    void UploadDeviceTokenToGameServer();
    // The reset-badge request (reports 0 or 1 through OnResetBadgeNumber); nothing without a token.
    void ResetBadgeInGameServer(int messageId);

    void OnReceiveUploadTokenResponse(const void* sender, IQVHttp::QVHttpOutputParam& output);
    void OnReceiveResetBadgeResponse(const void* sender, IQVHttp::QVHttpOutputParam& output);

    static void SetServerApiHost(const std::string& v);
    static void SetToken(const std::string& v);
    static void SetOpenUdid(const std::string& v);
    static void SetUserId(const std::string& v);
    static void SetUserAgent(const std::string& v);
    static void SetAppId(const std::string& v);
    static std::string GetServerApiHost();
    static std::string GetToken();
    static std::string GetOpenUdid();
    static std::string GetUserId();
    static std::string GetUserAgent();
    static std::string GetAppId();

    // Waits until every request object released so far has been destroyed (for tests and shutdown).
    static bool WaitForReleased(long milliseconds);

private:
    enum EReply
    {
        REPLY_UPLOAD,
        REPLY_RESET,
    };
    // 0 success, otherwise the failure line to write.
    static bool ReplySucceeded(EReply kind, const IQVHttp::QVHttpOutputParam& output);
    void Post(const std::string& path, const IQVHttp::QVFieldMap& fields, EReply kind);
    void Release();

    IQVNotificationImplHandler* m_pNotificationImplHandler = nullptr;               // not owned
    IQVReceiveNotificationImplHandler* m_pReceiveNotificationImplHandler = nullptr; // not owned
    std::unique_ptr<CQVHttp> m_pHttp;

    static std::string s_strServerApiHost;
    static std::string s_strToken;
    static std::string s_strOpenUdid;
    static std::string s_strUserId;
    static std::string s_strUserAgent;
    static std::string s_strAppId;
};

} // namespace QVFramework
