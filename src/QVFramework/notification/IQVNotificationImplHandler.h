#pragma once
#include "QVFramework/notification/IQVNotificationHandler.h"

namespace QVFramework {

// What the notification object receives from its requests and from Java.
class IQVNotificationImplHandler
{
public:
    virtual void OnRegisterDevice(ERequestTokenError code) = 0;
    virtual void OnRequestToken(ERequestTokenError code, const std::string& token) = 0;

protected:
    ~IQVNotificationImplHandler() = default;
};

} // namespace QVFramework
