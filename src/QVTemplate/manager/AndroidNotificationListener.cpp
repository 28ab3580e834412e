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

std::string ToText(JNIEnv* env, jstring text)
{
    if (!env || !text)
        return std::string();
    const char* chars = env->GetStringUTFChars(text, nullptr);
    if (!chars)
        return std::string();
    std::string out(chars);
    env->ReleaseStringUTFChars(text, chars);
    return out;
}

} // namespace

extern "C" {

JNIEXPORT void JNICALL ProcessNotification(JNIEnv* env, jobject, jstring message, jboolean inForeground, jboolean popNow)
{
    QV_LOG_DEBUG("ProcessNotification BEGIN");
    const std::string text = ToText(env, message);
    QV_LOG_DEBUG("Notification: %d bytes", static_cast<int>(text.size()));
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
