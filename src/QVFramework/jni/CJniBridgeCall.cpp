/*
 * Carries a Java call from method lookup to cleanup. Static or Method has to come first, since it
 * fills m_info, whose env the argument builders and the call templates use. Local references
 * gather in m_locals until the destructor deletes them and then lets the thread detach.
 */
#include "QVFramework/jni/CJniBridgeCall.h"

#include "QVFramework/jni/CJniEnv.h"
#include "QVFramework/jni/QVJniClassCache.h"

namespace QVFramework {

CJniBridgeCall::~CJniBridgeCall()
{
    // The env is valid only while the thread is attached, so the references are deleted before the
    // detach below.
    if (m_info.env)
    {
        for (auto it = m_locals.rbegin(); it != m_locals.rend(); ++it)
            if (*it)
                m_info.env->DeleteLocalRef(*it);
    }
    m_locals.clear();
    QVJniClassCache::DetachJVMThread();
}

bool CJniBridgeCall::Static(const char* className, const char* methodName, const char* signature)
{
    // Only the pointer is kept, for the log text in Threw, so the name must outlive this object,
    // as a string literal does.
    m_methodName = methodName ? methodName : "";
    // A null target makes the call templates choose the static JNI functions.
    m_target = nullptr;
    m_found = QVJniClassCache::getStaticMethodInfo(m_info, className, methodName, signature);
    // A class found by the fallback lookup is a local reference of this call.
    if (m_found && m_info.env->GetObjectRefType(m_info.classID) == JNILocalRefType)
        m_locals.push_back(m_info.classID);
    return m_found;
}

bool CJniBridgeCall::Method(jobject target, const char* className, const char* methodName, const char* signature)
{
    m_methodName = methodName ? methodName : "";
    // Cleared first, so a failed lookup cannot leave an earlier target callable.
    m_target = nullptr;
    m_found = false;
    if (!target)
        return false;
    if (!QVJniClassCache::getMethodInfo(m_info, className, methodName, signature))
        return false;
    // Only a local reference may be deleted with DeleteLocalRef; a class held by another kind of
    // reference stays out of m_locals.
    if (m_info.env->GetObjectRefType(m_info.classID) == JNILocalRefType)
        m_locals.push_back(m_info.classID);
    // The target is not added to m_locals: its reference stays the caller's to release.
    m_target = target;
    m_found = true;
    return true;
}

jobject CJniBridgeCall::Keep(jobject local)
{
    if (local)
        m_locals.push_back(local);
    return local;
}

jstring CJniBridgeCall::String(const std::string& text)
{
    // No env is present before a lookup has supplied one, so a builder called too early gives
    // null.
    if (!m_info.env)
        return nullptr;
    return static_cast<jstring>(Keep(CJniEnv::string2jstring(m_info.env, text)));
}

jobject CJniBridgeCall::StringList(const std::vector<std::string>& texts)
{
    JNIEnv* env = m_info.env;
    if (!env)
        return nullptr;
    jclass cls = env->FindClass("java/util/ArrayList");
    if (!cls)
    {
        CJniEnv::ClearPendingException(env, "ArrayList");
        return nullptr;
    }
    Keep(cls);
    jmethodID init = env->GetMethodID(cls, "<init>", "()V");
    jmethodID add = env->GetMethodID(cls, "add", "(Ljava/lang/Object;)Z");
    jobject list = (init && add) ? env->NewObject(cls, init) : nullptr;
    if (!list)
    {
        CJniEnv::ClearPendingException(env, "ArrayList");
        return nullptr;
    }
    Keep(list);
    for (const auto& t : texts)
    {
        jstring s = CJniEnv::string2jstring(env, t);
        if (s)
        {
            env->CallBooleanMethod(list, add, s);
            // Freed at once, because the list holds its own reference and a long list would
            // otherwise fill the local reference table.
            env->DeleteLocalRef(s);
        }
        // A failure part-way gives null and not a shortened list; the list object is already kept
        // and is released with the call.
        if (CJniEnv::ClearPendingException(env, "ArrayList.add"))
            return nullptr;
    }
    return list;
}

jobject CJniBridgeCall::StringMap(const std::map<std::string, std::string>& texts)
{
    JNIEnv* env = m_info.env;
    if (!env)
        return nullptr;
    jclass cls = env->FindClass("java/util/HashMap");
    if (!cls)
    {
        CJniEnv::ClearPendingException(env, "HashMap");
        return nullptr;
    }
    Keep(cls);
    jmethodID init = env->GetMethodID(cls, "<init>", "()V");
    jmethodID put = env->GetMethodID(cls, "put", "(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;");
    jobject map = (init && put) ? env->NewObject(cls, init) : nullptr;
    if (!map)
    {
        CJniEnv::ClearPendingException(env, "HashMap");
        return nullptr;
    }
    Keep(map);
    for (const auto& kv : texts)
    {
        jstring k = CJniEnv::string2jstring(env, kv.first);
        jstring v = CJniEnv::string2jstring(env, kv.second);
        if (k && v)
        {
            jobject previous = env->CallObjectMethod(map, put, k, v);
            // put returns the value it replaced, which would be one more local reference to
            // release.
            if (previous)
                env->DeleteLocalRef(previous);
        }
        if (k)
            env->DeleteLocalRef(k);
        if (v)
            env->DeleteLocalRef(v);
        // Checked after the deletes, which JNI allows while an exception is pending; this way k
        // and v are released on the failure path too.
        if (CJniEnv::ClearPendingException(env, "HashMap.put"))
            return nullptr;
    }
    return map;
}

bool CJniBridgeCall::Threw()
{
    // Most JNI functions must not be called with an exception pending, so it is cleared right
    // after the call, and the templates then discard the result.
    return CJniEnv::ClearPendingException(m_info.env, m_methodName);
}

std::string CJniBridgeCall::ToString(jstring s)
{
    return CJniEnv::jstring2string(s);
}

} // namespace QVFramework
