#pragma once
#include <string>

namespace QVFramework {

// 0: the notification arrived while the app was in the background; any other value: running.
typedef int EApplicationState;
// 0: badge reset done, 1: failed.
typedef int EResetBadgeRetCode;

// Incoming notifications and the badge reset's outcome.
class IQVReceiveNotificationHandler
{
public:
    virtual void OnReceiveNotification(EApplicationState state, int messageId, const std::string& message) = 0;
    virtual void OnResetBadgeNumber(EResetBadgeRetCode code) = 0;

protected:
    ~IQVReceiveNotificationHandler() = default;
};

} // namespace QVFramework
