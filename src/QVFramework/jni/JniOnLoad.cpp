// The library's load hook. It runs on the Java thread that loads the library, the one moment a
// class lookup by name sees the app's classes, so every bridge class is cached here.
#include "QVFramework/jni/CJniEnv.h"
#include "QVFramework/shop/googleplay/CQVShop_AndroidGooglePlay.h"
#include "QVFramework/jni/QVJniClassCache.h"

#include "android/ConsoleLog.h"

#include <jni.h>

namespace {
// Registered without a bridge object, in this order.
const char* const kBridgeClasses[] = {
    "org/qvframework/qvfacebook/QVFBCpp2Java",
    "org/qvframework/socket/CXSocketCpp2Java",
    "org/qvframework/socket/CXSocketHelper",
    "org/qvframework/socket/CXSocketJava2Cpp",
    "org/framework/qvdeviceutil/CQVDeviceUtilsCpp2java",
    "com/velmaris/blackjack/AndroidSystemUtilHelper",
    "org/qvframework/qvgoogleanalytics/CQVGoogleAnalyticsCpp2Java",
    "org/qvframework/qvnotification/CQVNotificationCpp2Java",
};
} // namespace

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/)
{
    using namespace QVFramework;
    android::LogWrite(android::LOG_DEBUG, "main", "JNI_OnLoad");
    // The VM, and the Google Play bridge with the bridge object it hands out.
    CQVShop_AndroidGooglePlay::InitJni(vm);
    for (const char* path : kBridgeClasses)
        QVJniClassCache::AddJClass(path, false);
    return CJniEnv::kJniVersion;
}
