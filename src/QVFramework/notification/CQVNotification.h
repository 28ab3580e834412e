#pragma once
#include "QVFramework/notification/IQVNotification.h"
#include "QVFramework/notification/IQVNotificationImplHandler.h"
#include "QVFramework/notification/IQVReceiveNotificationImplHandler.h"

#include <mutex>
#include <string>

namespace QVFramework {

// The process-wide push-notification object. A notification that arrives in the background
// while no token is stored is kept (the latest only) until ClearStoredPushNotitication replays it.
class CQVNotification : public IQVNotification,
                        public IQVNotificationImplHandler,
                        public IQVReceiveNotificationImplHandler
{
public:
    static CQVNotification* GetInstance();

    void RegisterNotificationHandler(IQVNotificationHandler* handler) override;
    void RegisterReceiveNotificationHandler(IQVReceiveNotificationHandler* handler) override;
    void RequestDeviceToken() override;
    void RegisterDevice(std::string unused) override;
    void UnRegisterDevice(std::string unused) override;
    std::string GetDeviceToken() override;
    void IOSReceiveDeviceTokenDelegate(void* token, std::string text) override;
    void IOSReceiveNotificationDelegate(int state, int messageId, const std::string& message) override;
    // Replays the stored notification once: it is taken out before it is replayed.
    void ClearStoredPushNotitication() override;
    void SetServerApiHost(const std::string& host) override;
    void SetToken(const std::string& token) override;
    void SetOpenUdid(const std::string& openUdid) override;
    void SetUserId(const std::string& userId) override;
    void SetUserAgent(const std::string& userAgent) override;
    void SetAppId(const std::string& appId) override;

    void OnRegisterDevice(ERequestTokenError code) override;
    void OnRequestToken(ERequestTokenError code, const std::string& token) override;
    void OnReceiveNotification(EApplicationState state, int messageId, const std::string& message) override;
    void OnResetBadgeNumber(EResetBadgeRetCode code) override;

    // The stored notification's id (-1: none) and text.
    int GetStoredMessageId() const;
    std::string GetStoredMessage() const;

private:
    CQVNotification();
    ~CQVNotification() override;
    CQVNotification(const CQVNotification&) = delete;
    CQVNotification& operator=(const CQVNotification&) = delete;

    IQVNotificationHandler* NotificationHandler() const;
    IQVReceiveNotificationHandler* ReceiveHandler() const;

    mutable std::mutex m_mutex; // the stored pair and the two handler slots
    std::string m_strMessage;
    int m_iMessageId = -1;
    IQVNotificationHandler* m_pIQVNotificationHandler = nullptr;               // not owned
    IQVReceiveNotificationHandler* m_pIQVReceiveNotificationHandler = nullptr; // not owned
};

} // namespace QVFramework
