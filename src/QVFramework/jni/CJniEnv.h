#pragma once
#include "QVFramework/jni/JniMethodLookup.h"

#include <jni.h>

#include <atomic>
#include <mutex>
#include <string>

namespace QVFramework {

// The framework's own access to the Java VM: an environment for any thread, string conversion
// and class and method lookup by name. Static members only.
class CJniEnv
{
public:
    CJniEnv() = delete;

    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();

    // The calling thread's environment, attaching the thread when it is not attached yet.
    static bool getEnv(JNIEnv** env);

    // Java strings are UTF-16 inside: both ways go through it, so any bytes may cross (text that
    // is not UTF-8 has its bad sequences replaced with U+FFFD) and characters beyond the basic
    // plane arrive whole, never as the modified UTF-8 the JNI's own UTF calls speak.
    static std::string jstring2string(jstring s);
    // A new local reference; null (exception cleared) when Java has no memory for it.
    static jstring string2jstring(JNIEnv* env, const std::string& text);
    static std::u16string Utf8ToUtf16(const std::string& text);
    static std::string Utf16ToUtf8(const char16_t* text, size_t length);

    // Finds a class by JNI path through env (or this thread's environment when env is null).
    static jclass getClassID(const char* className, JNIEnv* env = nullptr);

    static bool getMethodInfo(JniMethodLookup& info, const char* className, const char* methodName,
                              const char* signature);
    static bool getStaticMethodInfo(JniMethodLookup& info, const char* className, const char* methodName,
                                    const char* signature);

    static void setExternalAssetPath(const char* path);
    static const char* getExternalAssetPath();

    // Clears a pending Java exception and logs its class name (never its message, which may carry
    // user data). Returns true when there was one, so the caller gives its failure value.
    static bool ClearPendingException(JNIEnv* env, const char* where);

    static constexpr jint kJniVersion = 0x10004;

private:
    static std::atomic<JavaVM*> m_psJavaVM;
    static std::mutex s_assetPathMutex;
    static std::string m_externalAssetPath;
};

} // namespace QVFramework
