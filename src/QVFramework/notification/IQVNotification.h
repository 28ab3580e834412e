/*
 * Lets the app use push notifications through an abstract interface, with answers coming back
 * through the two handlers it registers.
 */
#pragma once
#include "QVFramework/notification/IQVNotificationHandler.h"
#include "QVFramework/notification/IQVReceiveNotificationHandler.h"

#include <string>

namespace QVFramework {

// The process-wide push-notification object: token, incoming notifications and the
// notification API's settings.
class IQVNotification
{
public:
    virtual ~IQVNotification() {}
    virtual void RegisterNotificationHandler(IQVNotificationHandler* handler) = 0;
    virtual void RegisterReceiveNotificationHandler(IQVReceiveNotificationHandler* handler) = 0;
    // Returns no token itself; the answer arrives later through OnRequestToken.
    virtual void RequestDeviceToken() = 0;
    // Uses the settings held at the time of the call, so set host, token and ids first. The
    // outcome arrives through OnRegisterDevice.
    virtual void RegisterDevice(std::string unused) = 0;
    virtual void UnRegisterDevice(std::string unused) = 0;
    virtual std::string GetDeviceToken() = 0;
    virtual void IOSReceiveDeviceTokenDelegate(void* token, std::string text) = 0;
    virtual void IOSReceiveNotificationDelegate(int state, int messageId, const std::string& message) = 0;
    // Call it after SetToken, as a replay without a token only stores the notification again.
    virtual void ClearStoredPushNotitication() = 0;
    virtual void SetServerApiHost(const std::string& host) = 0;
    virtual void SetToken(const std::string& token) = 0;
    virtual void SetOpenUdid(const std::string& openUdid) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    virtual void SetUserAgent(const std::string& userAgent) = 0;
    virtual void SetAppId(const std::string& appId) = 0;
};

} // namespace QVFramework
