/*
 * Keeps global references to bridge classes and their objects, and the method ids found on those
 * classes, so that any thread can call into Java. AddJClass fills the class and object maps and
 * has to run on a thread whose class loader sees the app's classes. Method lookups then start from
 * the cached class and fall back to a lookup by name. The maps share one reader-writer mutex,
 * which lets concurrent lookups proceed together.
 */
#include "QVFramework/jni/QVJniClassCache.h"

#include "QVFramework/jni/CJniEnv.h"
#include "QVFramework/logging/QVLoggerUtil.h"

#include <Poco/Thread.h>

#include <mutex>

namespace QVFramework {

std::shared_mutex QVJniClassCache::s_mutex;
std::map<std::string, jclass> QVJniClassCache::m_classMap;
std::map<std::string, jobject> QVJniClassCache::m_jobjectMap;
std::map<std::string, jmethodID> QVJniClassCache::m_methodMap;

void QVJniClassCache::AddJClass(const char* className, bool withObject)
{
    if (!className)
        return;
    QV_LOG_DEBUG("adding class %s for threads other than the UI thread", className);
    JNIEnv* env = nullptr;
    // Stays null when there is no environment or the class is missing, and the steps below allow
    // for both.
    jclass local = CJniEnv::getEnv(&env) ? CJniEnv::getClassID(className, env) : nullptr;
    QV_LOG_DEBUG("class found: %s", className);
    {
        std::unique_lock<std::shared_mutex> lock(s_mutex);
        // The first registration wins. Checking before NewGlobalRef avoids creating a second
        // global reference that nothing would hold or free. A class that was not found is stored
        // as null, which GetJClass reports just like an absent entry.
        if (m_classMap.find(className) == m_classMap.end())
            m_classMap[className] = local ? static_cast<jclass>(env->NewGlobalRef(local)) : nullptr;
    }
    if (local)
        env->DeleteLocalRef(local);
    if (!withObject)
        return;

    QV_LOG_DEBUG("object registration of %s BEGIN", className);
    if (!CJniEnv::getEnv(&env))
    {
        QV_LOG_DEBUG("Fail to get Env");
        return;
    }
    JniMethodLookup info;
    // This searches by class name again and does not use the cached reference, so it too depends
    // on the calling thread's class loader.
    if (!CJniEnv::getStaticMethodInfo(info, className, "getCpp2JavaObject", "()Ljava/lang/Object;"))
    {
        QV_LOG_DEBUG("%s.s not found", className);
    }
    else
    {
        jobject object = env->CallStaticObjectMethod(info.classID, info.methodID);
        // The exception is cleared before any further JNI call, and the result of a call that
        // threw is not used.
        if (CJniEnv::ClearPendingException(env, "getCpp2JavaObject"))
            object = nullptr;
        if (object)
        {
            std::unique_lock<std::shared_mutex> lock(s_mutex);
            // A local reference is valid only on this thread and for a limited time, so the map
            // holds a global one. A null object is not recorded, which leaves a later call free to
            // register one.
            if (m_jobjectMap.find(className) == m_jobjectMap.end())
                m_jobjectMap[className] = env->NewGlobalRef(object);
        }
        if (object)
            env->DeleteLocalRef(object);
        env->DeleteLocalRef(info.classID);
    }
    QV_LOG_DEBUG("object registration of %s END", className);
}

jclass QVJniClassCache::GetJClass(const char* className)
{
    if (!className)
        return nullptr;
    std::shared_lock<std::shared_mutex> lock(s_mutex);
    auto it = m_classMap.find(className);
    // The reference stays usable after the lock is released because entries are not removed. It
    // belongs to the cache, so callers must not delete it.
    return it == m_classMap.end() ? nullptr : it->second;
}

jobject QVJniClassCache::GetJClassObj(const char* className)
{
    if (!className)
        return nullptr;
    std::shared_lock<std::shared_mutex> lock(s_mutex);
    auto it = m_jobjectMap.find(className);
    return it == m_jobjectMap.end() ? nullptr : it->second;
}

// Tries the remembered method id first, then asks JNI, using the cached class or one found by
// name. On success info.classID is either the cache's global reference or a new local one, and
// only the local one is the caller's to delete.
bool QVJniClassCache::Lookup(JniMethodLookup& info, const char* className, const char* methodName,
                             const char* signature, bool isStatic)
{
    JNIEnv* env = nullptr;
    if (!CJniEnv::getEnv(&env))
        return false;
    // GetJClass takes and releases the shared lock itself, so it is called before this method
    // locks; std::shared_mutex must not be locked twice by one thread.
    jclass cls = GetJClass(className);
    // Stays empty unless the class came from the cache, and an empty key later means that the id
    // is not stored.
    std::string key;
    if (cls && methodName && signature)
    {
        // The signature separates overloads and the prefix separates kinds: a static run()V on a/B
        // gives "static a/B.run()V", the instance one "a/B.run()V".
        key.append(isStatic ? "static " : "").append(className).append(".").append(methodName).append(signature);
        std::shared_lock<std::shared_mutex> lock(s_mutex);
        auto it = m_methodMap.find(key);
        if (it != m_methodMap.end())
        {
            info.env = env;
            info.classID = cls;
            info.methodID = it->second;
            return true;
        }
    }
    if (!cls)
    {
        QV_LOG_DEBUG("%s: class %s was not registered at load; looking it up on this thread",
                     isStatic ? "getStaticMethodInfo" : "getMethodInfo", className ? className : "(null)");
        // A local reference: the caller releases it with the call's other local references.
        cls = CJniEnv::getClassID(className, env);
        if (!cls)
            return false;
    }
    // No lock is held here, because asking for a method id can initialise the class and so run
    // Java code that may come back into this cache.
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
        // Only a class found by name on this thread is released; the cached one is global and
        // other threads go on using it.
        if (env->GetObjectRefType(cls) == JNILocalRefType)
            env->DeleteLocalRef(cls);
        return false;
    }
    if (!key.empty())
    {
        std::unique_lock<std::shared_mutex> lock(s_mutex);
        // Two threads may resolve the same method at once; emplace keeps the first entry, and both
        // ids name the same method.
        m_methodMap.emplace(key, id);
    }
    info.env = env;
    info.classID = cls;
    info.methodID = id;
    return true;
}

bool QVJniClassCache::getMethodInfo(JniMethodLookup& info, const char* className, const char* methodName,
                                    const char* signature)
{
    return Lookup(info, className, methodName, signature, false);
}

bool QVJniClassCache::getStaticMethodInfo(JniMethodLookup& info, const char* className, const char* methodName,
                                          const char* signature)
{
    return Lookup(info, className, methodName, signature, true);
}

int QVJniClassCache::DetachJVMThread()
{
    // Poco returns null for a thread it did not start, which is how threads that came from Java
    // are told apart.
    Poco::Thread* current = Poco::Thread::current();
    QV_LOG_DEBUG("DetachCurrentThread");
    QV_LOG_DEBUG("current thread=%p", static_cast<void*>(current));
    // Threads that came from Java (render, main, callback threads) stay attached for good.
    if (!current)
        return -1;
    JavaVM* vm = CJniEnv::getJavaVM();
    if (!vm)
        return -1;
    // Afterwards this thread's JNIEnv and local references are invalid, so this belongs at the end
    // of its JNI work. A later getEnv would attach the thread again.
    int result = vm->DetachCurrentThread();
    QV_LOG_DEBUG("Detach Thread: %d", result);
    return result;
}

} // namespace QVFramework
