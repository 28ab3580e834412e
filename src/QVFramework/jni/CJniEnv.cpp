/*
 * Gives the framework's threads a JNI environment and builds the string conversion, class lookup
 * and method lookup on top of it. The VM pointer has to be stored through setJavaVM before the
 * rest works; until then getEnv fails and its callers pass that on as an empty string, null or
 * false. Lookups run from getEnv to getClassID to a method id and hand back local references that
 * belong to the caller. Failed Java calls go through ClearPendingException, because JNI permits
 * very few calls while an exception is pending. The VM pointer is atomic and the asset path has
 * its own mutex, since both are shared between threads.
 */
#include "QVFramework/jni/CJniEnv.h"

#include "QVFramework/logging/QVLoggerUtil.h"

#include <utf8.h>

#include <cstdint>
#include <iterator>

namespace QVFramework {

std::atomic<JavaVM*> CJniEnv::m_psJavaVM{nullptr};
std::mutex CJniEnv::s_assetPathMutex;
std::string CJniEnv::m_externalAssetPath;

void CJniEnv::setJavaVM(JavaVM* vm)
{
    m_psJavaVM.store(vm);
}

JavaVM* CJniEnv::getJavaVM()
{
    return m_psJavaVM.load();
}

bool CJniEnv::getEnv(JNIEnv** env)
{
    JavaVM* vm = getJavaVM();
    if (!vm)
    {
        QV_LOG_DEBUG("getJAVAVM_QVFRAMEWORK() == NULL");
        return false;
    }
    void* found = nullptr;
    // GetEnv only reports on the current thread and does not attach it, so a detached thread is
    // handled as its own case below.
    switch (vm->GetEnv(&found, kJniVersion))
    {
    case JNI_OK:
        *env = static_cast<JNIEnv*>(found);
        return true;
    case JNI_EDETACHED:
    {
        JNIEnv* attached = nullptr;
        // The attachment outlasts this call, so later calls on the same thread take the JNI_OK
        // branch. A native thread has to detach before it ends; QVJniClassCache::DetachJVMThread
        // does that for threads started through Poco.
        if (vm->AttachCurrentThread(reinterpret_cast<void**>(&attached), nullptr) != JNI_OK || !attached)
        {
            QV_LOG_DEBUG("Failed to get the environment using AttachCurrentThread()");
            return false;
        }
        *env = attached;
        return true;
    }
    case JNI_EVERSION:
        QV_LOG_DEBUG("JNI interface version 1.4 not supported");
        return false;
    default:
        QV_LOG_DEBUG("Failed to get the environment using getEnv_qvf()");
        return false;
    }
}

std::string CJniEnv::jstring2string(jstring s)
{
    if (!s)
        return std::string();
    JNIEnv* env = nullptr;
    if (!getEnv(&env))
        return std::string();
    const jchar* chars = env->GetStringChars(s, nullptr);
    if (!chars)
    {
        // A null result means the VM ran out of memory and left an exception pending, which would
        // upset the caller's next JNI call.
        ClearPendingException(env, "jstring2string");
        return std::string();
    }
    // The length is counted in UTF-16 units and passed explicitly, so a zero character inside the
    // string is kept. The copy must be complete before the characters are released.
    std::string text = Utf16ToUtf8(reinterpret_cast<const char16_t*>(chars), static_cast<size_t>(env->GetStringLength(s)));
    env->ReleaseStringChars(s, chars);
    return text;
}

jstring CJniEnv::string2jstring(JNIEnv* env, const std::string& text)
{
    if (!env)
        return nullptr;
    const std::u16string units = Utf8ToUtf16(text);
    jstring s = env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
    if (!s)
        ClearPendingException(env, "NewString");
    return s;
}

std::u16string CJniEnv::Utf8ToUtf16(const std::string& text)
{
    std::u16string out;
    // The byte count is enough room: one to three UTF-8 bytes become one unit and four bytes
    // become two, so the output never has more units than the input has bytes.
    out.reserve(text.size());
    if (utf8::is_valid(text.begin(), text.end()))
        utf8::unchecked::utf8to16(text.begin(), text.end(), std::back_inserter(out));
    else
    {
        std::string fixed;
        // The unchecked converter below does no validation and could read past the end on a
        // truncated sequence, so bad input is repaired into a second string first.
        utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(fixed), 0xFFFD);
        utf8::unchecked::utf8to16(fixed.begin(), fixed.end(), std::back_inserter(out));
    }
    return out;
}

std::string CJniEnv::Utf16ToUtf8(const char16_t* text, size_t length)
{
    std::string out;
    // A starting size that fits ASCII exactly; other text grows the string, up to three bytes for
    // each unit.
    out.reserve(length);
    auto put = [&out](uint32_t cp) { utf8::unchecked::append(cp, std::back_inserter(out)); };
    for (size_t i = 0; i < length; ++i)
    {
        const uint32_t u = text[i];
        // The i + 1 < length test comes before the read of the next unit, so a high surrogate at
        // the very end falls through to the replacement branch.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < length && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
        {
            // Each half carries ten bits above 0x10000. For D83D DE00, 0x3D << 10 is 0xF400 and
            // the low half adds 0x200, giving U+1F600. The extra increment then skips the low
            // half, which would otherwise be written again as U+FFFD.
            put(0x10000 + ((u - 0xD800) << 10) + (static_cast<uint32_t>(text[i + 1]) - 0xDC00));
            ++i;
        }
        else if (u >= 0xD800 && u <= 0xDFFF)
            put(0xFFFD); // half a pair
        else
            put(u);
    }
    return out;
}

jclass CJniEnv::getClassID(const char* className, JNIEnv* env)
{
    if (!className)
        return nullptr;
    if (!env && !getEnv(&env))
        return nullptr;
    // On a native thread that was attached by getEnv, FindClass searches with the system class
    // loader and does not see the app's own classes; QVJniClassCache exists for that case.
    jclass cls = env->FindClass(className);
    if (!cls)
    {
        // FindClass leaves NoClassDefFoundError pending; a missing class is an answer here, not a fault.
        if (env->ExceptionCheck())
            env->ExceptionClear();
        QV_LOG_DEBUG("Failed to find class of %s", className);
        return nullptr;
    }
    return cls;
}

namespace {
// Shared by the instance and static lookups. info is written only on success, and the caller then
// owns the local reference in info.classID and must delete it.
bool LookupMethod(JniMethodLookup& info, const char* className, const char* methodName, const char* signature,
                  bool isStatic)
{
    JNIEnv* env = nullptr;
    if (!CJniEnv::getEnv(&env))
        return false;
    jclass cls = CJniEnv::getClassID(className, env);
    if (!cls)
        return false;
    jmethodID id = isStatic ? env->GetStaticMethodID(cls, methodName, signature)
                            : env->GetMethodID(cls, methodName, signature);
    if (!id)
    {
        if (env->ExceptionCheck())
            env->ExceptionClear();
        if (isStatic)
            QV_LOG_DEBUG("Failed to find static method id of %s", methodName);
        else
            QV_LOG_DEBUG("Failed to find method id of %s", methodName);
        // Local references are freed automatically only when a native method returns to Java, so
        // on an attached native thread they would pile up until it detaches.
        env->DeleteLocalRef(cls);
        return false;
    }
    info.env = env;
    info.classID = cls;
    info.methodID = id;
    return true;
}
} // namespace

bool CJniEnv::getMethodInfo(JniMethodLookup& info, const char* className, const char* methodName,
                            const char* signature)
{
    return LookupMethod(info, className, methodName, signature, false);
}

bool CJniEnv::getStaticMethodInfo(JniMethodLookup& info, const char* className, const char* methodName,
                                  const char* signature)
{
    return LookupMethod(info, className, methodName, signature, true);
}

void CJniEnv::setExternalAssetPath(const char* path)
{
    std::lock_guard<std::mutex> lock(s_assetPathMutex);
    // Null is stored as an empty path, because assigning a null pointer to a std::string is
    // undefined.
    m_externalAssetPath = path ? path : "";
}

const char* CJniEnv::getExternalAssetPath()
{
    std::lock_guard<std::mutex> lock(s_assetPathMutex);
    return m_externalAssetPath.c_str();
}

bool CJniEnv::ClearPendingException(JNIEnv* env, const char* where)
{
    if (!env || !env->ExceptionCheck())
        return false;
    // The throwable has to be fetched before the clear, which drops it, and the clear has to come
    // before the lookups below, which may not run with an exception pending.
    jthrowable thrown = env->ExceptionOccurred();
    env->ExceptionClear();

    std::string name = "unknown";
    if (thrown)
    {
        jclass thrownClass = env->GetObjectClass(thrown);
        // thrownClass is itself a java.lang.Class object, so getName is looked up on Class and
        // called on it. Class belongs to the core library, so this lookup works on native threads
        // too.
        jclass classClass = env->FindClass("java/lang/Class");
        jmethodID getName = classClass ? env->GetMethodID(classClass, "getName", "()Ljava/lang/String;") : nullptr;
        jstring jname = getName ? static_cast<jstring>(env->CallObjectMethod(thrownClass, getName)) : nullptr;
        // Finding the name can itself throw; that second exception is dropped and the log line
        // keeps "unknown".
        if (env->ExceptionCheck())
            env->ExceptionClear();
        else if (jname)
        {
            const char* chars = env->GetStringUTFChars(jname, nullptr);
            if (chars)
            {
                name = chars;
                env->ReleaseStringUTFChars(jname, chars);
            }
        }
        if (jname)
            env->DeleteLocalRef(jname);
        if (classClass)
            env->DeleteLocalRef(classClass);
        env->DeleteLocalRef(thrownClass);
        env->DeleteLocalRef(thrown);
    }
    QV_LOG_ERROR("Java exception %s thrown by %s; cleared", name.c_str(), where ? where : "a Java call");
    return true;
}

} // namespace QVFramework
