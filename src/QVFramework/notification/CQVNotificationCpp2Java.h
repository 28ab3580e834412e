#pragma once
#include <string>

namespace QVFramework {

// The static push calls into "org/qvframework/qvnotification/CQVNotificationCpp2Java".
class CQVNotificationCpp2Java
{
public:
    static const char* const kClassName;
    CQVNotificationCpp2Java() = delete;

    // The token comes back later through the token callback; nothing when the method is missing.
    static void RequestDeviceToken();
    // Empty when the method cannot be found.
    static std::string GetDeviceToken();
};

} // namespace QVFramework
