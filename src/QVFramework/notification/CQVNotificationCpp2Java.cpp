/*
 * Calls static Java methods through a CJniBridgeCall, which looks the method up first and then
 * invokes it.
 */
#include "QVFramework/notification/CQVNotificationCpp2Java.h"

#include "QVFramework/jni/CJniBridgeCall.h"

namespace QVFramework {

const char* const CQVNotificationCpp2Java::kClassName = "org/qvframework/qvnotification/CQVNotificationCpp2Java";

void CQVNotificationCpp2Java::RequestDeviceToken()
{
    CJniBridgeCall call;
    if (call.Static(kClassName, "RequestDeviceToken", "()V"))
        call.CallVoid();
}

std::string CQVNotificationCpp2Java::GetDeviceToken()
{
    CJniBridgeCall call;
    std::string token;
    // A failed call also gives an empty string, so whatever CallString left in token is dropped.
    if (!call.Static(kClassName, "GetDeviceToken", "()Ljava/lang/String;") || !call.CallString(token))
        return std::string();
    return token;
}

} // namespace QVFramework
