#pragma once
#include "QVFramework/notification/IQVReceiveNotificationHandler.h"

namespace QVFramework {

// What the notification object receives for incoming notifications and badge resets.
class IQVReceiveNotificationImplHandler
{
public:
    virtual void OnReceiveNotification(EApplicationState state, int messageId, const std::string& message) = 0;
    virtual void OnResetBadgeNumber(EResetBadgeRetCode code) = 0;

protected:
    ~IQVReceiveNotificationImplHandler() = default;
};

} // namespace QVFramework
