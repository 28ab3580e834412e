/*
 * Passes push events from Java and request outcomes on to the app's registered handlers, and
 * starts the server requests that follow from them. A state 0 notification leads to a badge reset
 * when a token is set. Otherwise it is stored until ClearStoredPushNotitication feeds it through
 * OnReceiveNotification again. The mutex covers the handler slots and the stored pair, and is
 * released before a handler is called. The API settings are kept in CQVNotificationServerApiUtils,
 * so set them before RegisterDevice.
 */
#include "QVFramework/notification/CQVNotification.h"

#include "QVFramework/notification/CQVNotificationCpp2Java.h"
#include "QVFramework/notification/CQVNotificationServerApiUtils.h"
#include "QVFramework/logging/QVLoggerUtil.h"

namespace QVFramework {

CQVNotification* CQVNotification::GetInstance()
{
    // Initialisation of a function-local static is thread-safe, and the object is never deleted,
    // so late callbacks during exit still find it.
    static CQVNotification* instance = new CQVNotification(); // for the process
    return instance;
}

CQVNotification::CQVNotification() {}
CQVNotification::~CQVNotification() {}

void CQVNotification::RegisterNotificationHandler(IQVNotificationHandler* handler)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pIQVNotificationHandler = handler;
}

void CQVNotification::RegisterReceiveNotificationHandler(IQVReceiveNotificationHandler* handler)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pIQVReceiveNotificationHandler = handler;
}

// Copies the pointer under the lock and returns it for use outside. The mutex is not recursive, so
// a handler that registers another one from its callback would deadlock if the lock were still
// held.
IQVNotificationHandler* CQVNotification::NotificationHandler() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_pIQVNotificationHandler;
}

IQVReceiveNotificationHandler* CQVNotification::ReceiveHandler() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_pIQVReceiveNotificationHandler;
}

void CQVNotification::RequestDeviceToken() { CQVNotificationCpp2Java::RequestDeviceToken(); }

// The argument is ignored; the token uploaded is the one last given to SetToken. The request
// deletes itself after its reply, so it must not be deleted here.
void CQVNotification::RegisterDevice(std::string)
{
    CQVNotificationServerApiUtils* request = new CQVNotificationServerApiUtils();
    request->RegisterNotificationImplHandler(this);
    request->UploadDeviceTokenToGameServer();
}

void CQVNotification::UnRegisterDevice(std::string) {}

std::string CQVNotification::GetDeviceToken() { return CQVNotificationServerApiUtils::GetToken(); }

void CQVNotification::IOSReceiveDeviceTokenDelegate(void*, std::string) {}
void CQVNotification::IOSReceiveNotificationDelegate(int, int, const std::string&) {}

void CQVNotification::ClearStoredPushNotitication()
{
    int id;
    std::string message;
    {
        // The inner scope drops the lock before the replay, because OnReceiveNotification takes
        // the same mutex.
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_iMessageId == -1)
            return;
        // Taken out before the replay, so a second call cannot replay it again.
        id = m_iMessageId;
        message.swap(m_strMessage);
        m_iMessageId = -1;
    }
    QV_LOG_DEBUG("CQVNotification::ClearStoredPushNotitication start");
    // State 0 selects the background path again: with a token set by now the badge reset is sent,
    // without one the notification goes back into the store. The app's handler hears it a second
    // time either way.
    OnReceiveNotification(0, id, message);
}

int CQVNotification::GetStoredMessageId() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_iMessageId;
}

std::string CQVNotification::GetStoredMessage() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_strMessage;
}

void CQVNotification::SetServerApiHost(const std::string& host) { CQVNotificationServerApiUtils::SetServerApiHost(host); }
void CQVNotification::SetToken(const std::string& token) { CQVNotificationServerApiUtils::SetToken(token); }
void CQVNotification::SetOpenUdid(const std::string& openUdid) { CQVNotificationServerApiUtils::SetOpenUdid(openUdid); }
void CQVNotification::SetUserId(const std::string& userId) { CQVNotificationServerApiUtils::SetUserId(userId); }
void CQVNotification::SetUserAgent(const std::string& userAgent) { CQVNotificationServerApiUtils::SetUserAgent(userAgent); }
void CQVNotification::SetAppId(const std::string& appId) { CQVNotificationServerApiUtils::SetAppId(appId); }

void CQVNotification::OnRegisterDevice(ERequestTokenError code)
{
    QV_LOG_DEBUG("Success Code : %d", code);
    if (IQVNotificationHandler* h = NotificationHandler())
        h->OnRegisterDevice(code);
}

void CQVNotification::OnRequestToken(ERequestTokenError code, const std::string& token)
{
    // The token is only forwarded, not kept. Until SetToken is called with it, background
    // notifications continue to be stored.
    if (IQVNotificationHandler* h = NotificationHandler())
        h->OnRequestToken(code, token);
}

void CQVNotification::OnReceiveNotification(EApplicationState state, int messageId, const std::string& message)
{
    if (state != 0)
        QV_LOG_INFO("Application Receive Notification when running; No Reset Badge");
    else if (!CQVNotificationServerApiUtils::GetToken().empty())
    {
        QV_LOG_INFO("Application Receive Notification in Background; Reset Badge");
        CQVNotificationServerApiUtils* request = new CQVNotificationServerApiUtils();
        request->RegisterReceiveNotificationImplHandler(this);
        request->ResetBadgeInGameServer(messageId);
    }
    else
    {
        QV_LOG_DEBUG("No Token; Store Push Notification");
        // This lock ends with the else block, which it must, since ReceiveHandler below locks the
        // same mutex. A newer notification overwrites the stored one: after ids 7 and 8 only 8 is
        // left.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_strMessage = message;
        m_iMessageId = messageId;
    }
    if (IQVReceiveNotificationHandler* h = ReceiveHandler())
        h->OnReceiveNotification(state, messageId, message);
}

void CQVNotification::OnResetBadgeNumber(EResetBadgeRetCode code)
{
    if (IQVReceiveNotificationHandler* h = ReceiveHandler())
        h->OnResetBadgeNumber(code);
    else
        QV_LOG_DEBUG("No m_pIQVReceiveNotificationHandler");
}

} // namespace QVFramework
