// Push events from Java, on a Java thread: the token's answer and an incoming notification.
#include "QVFramework/jni/CJniEnv.h"
#include "QVFramework/notification/CQVNotification.h"
#include "QVFramework/logging/QVLoggerUtil.h"

#include <jni.h>

namespace {
// Turns a Java string argument into a std::string and deletes its local reference, so the jstring
// must not be used afterwards. A null string becomes an empty one.
std::string Take(JNIEnv* env, jstring s)
{
    if (!s)
        return std::string();
    std::string text = QVFramework::CJniEnv::jstring2string(s);
    env->DeleteLocalRef(s);
    return text;
}
} // namespace

extern "C" JNIEXPORT void JNICALL Java_org_qvframework_qvnotification_CQVNotificationJava2Cpp_OnRequestToken(
    JNIEnv* env, jobject, jint code, jstring token)
{
    using namespace QVFramework;
    const std::string text = Take(env, token);
    // App handlers run inside this call, and a C++ exception must not unwind through the JNI
    // boundary into the Java VM. It is logged and dropped here.
    try
    {
        static_cast<IQVNotificationImplHandler*>(CQVNotification::GetInstance())
            ->OnRequestToken(static_cast<int>(code), text);
    }
    catch (...)
    {
        QV_LOG_ERROR("CQVNotificationJava2Cpp::OnRequestToken - handler threw");
    }
}

extern "C" JNIEXPORT void JNICALL Java_org_qvframework_qvnotification_CQVNotificationJava2Cpp_OnReceiveNotification(
    JNIEnv* env, jobject, jint state, jint messageId, jstring message)
{
    using namespace QVFramework;
    const std::string text = Take(env, message);
    // Same boundary rule as for the token. The state is passed on unchanged, and 0 sends the
    // notification down the background path.
    try
    {
        static_cast<IQVReceiveNotificationImplHandler*>(CQVNotification::GetInstance())
            ->OnReceiveNotification(static_cast<int>(state), static_cast<int>(messageId), text);
    }
    catch (...)
    {
        QV_LOG_ERROR("CQVNotificationJava2Cpp::OnReceiveNotification - handler threw");
    }
}
