// The push entry the Java layer calls, under its plain name and under each app package's name.
#include "QVFramework/jni/CJniEnv.h"
#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/manager/CAndroidNotificationManager.h"
#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/storage/model/popup/CAndroidNotificationInfo.h"

#include <jni.h>

#include <string>

namespace {

bool CoreReady()
{
    return QVTemplate::manager::CCore::GetIsInitialized();
}

void Deliver(const std::string& message, bool inForeground, bool popNow)
{
    QV_LOG_DEBUG("ProcessNotification Core Initialized");
    Poco::AutoPtr<QVTemplate::manager::CCore> core = QVTemplate::manager::CCore::GetExisting();
    if (core && core->GetAndroidNotificationManager())
        core->GetAndroidNotificationManager()->OnReceiveNotification(message, inForeground, popNow);
}

} // namespace

extern "C" {

JNIEXPORT void JNICALL ProcessNotification(JNIEnv* env, jobject, jstring message, jboolean inForeground, jboolean popNow)
{
    QV_LOG_DEBUG("ProcessNotification BEGIN");
    // Through UTF-16, as the rest of the bridge reads Java text: the JNI's own UTF calls give
    // modified UTF-8, which splits a character beyond the basic plane into two.
    const std::string text = env ? QVFramework::CJniEnv::jstring2string(message) : std::string();
    QV_LOG_DEBUG("Notification: %s", text.c_str());
    if (!QVTemplate::storage::CAndroidNotificationInfo::DeliverOrStash(&CoreReady, &Deliver, text,
                                                                        inForeground == JNI_TRUE, popNow == JNI_TRUE))
        QV_LOG_DEBUG("ProcessNotification Core Not Initialized");
    QV_LOG_DEBUG("ProcessNotification END");
}

JNIEXPORT void JNICALL Java_com_velmaris_blackjack_gcm_GCMNotificationJava2Cpp_ProcessNotification(
    JNIEnv* env, jobject self, jstring message, jboolean inForeground, jboolean popNow)
{
    ProcessNotification(env, self, message, inForeground, popNow);
}

JNIEXPORT void JNICALL Java_com_velmaris_cardhall_gcm_GCMNotificationJava2Cpp_ProcessNotification(
    JNIEnv* env, jobject self, jstring message, jboolean inForeground, jboolean popNow)
{
    ProcessNotification(env, self, message, inForeground, popNow);
}

JNIEXPORT void JNICALL Java_com_velmaris_dicehall_gcm_GCMNotificationJava2Cpp_ProcessNotification(
    JNIEnv* env, jobject self, jstring message, jboolean inForeground, jboolean popNow)
{
    ProcessNotification(env, self, message, inForeground, popNow);
}

JNIEXPORT void JNICALL Java_com_hollowmere_marshwren_gcm_GCMNotificationJava2Cpp_ProcessNotification(
    JNIEnv* env, jobject self, jstring message, jboolean inForeground, jboolean popNow)
{
    ProcessNotification(env, self, message, inForeground, popNow);
}

} // extern "C"
