#pragma once
#include "QVFramework/jni/JniMethodLookup.h"

#include <jni.h>

#include <map>
#include <shared_mutex>
#include <string>

namespace QVFramework {

// The bridge classes (and bridge objects) found while the library loads, on the Java thread that
// loads it: threads the library creates later cannot find the app's classes by name themselves.
// Entries are never removed or replaced; the global references live until the process ends.
class QVJniClassCache
{
public:
    QVJniClassCache() = delete;

    static void AddJClass(const char* className, bool withObject);
    static jclass GetJClass(const char* className);
    static jobject GetJClassObj(const char* className);

    // Method lookups on a cached class, falling back to this thread's own class lookup for a
    // class that was not cached (which only finds the app's classes on threads that came from Java).
    static bool getMethodInfo(JniMethodLookup& info, const char* className, const char* methodName,
                              const char* signature);
    static bool getStaticMethodInfo(JniMethodLookup& info, const char* className, const char* methodName,
                                    const char* signature);

    // Detaches the calling thread when the framework created it; -1 (and still attached) otherwise.
    static int DetachJVMThread();

private:
    static bool Lookup(JniMethodLookup& info, const char* className, const char* methodName, const char* signature,
                       bool isStatic);

    static std::shared_mutex s_mutex;
    static std::map<std::string, jclass> m_classMap;
    static std::map<std::string, jobject> m_jobjectMap;
    // Method ids found on cached classes (which stay loaded, so the ids stay valid), by class,
    // name, signature and kind; a lookup that failed is not kept.
    static std::map<std::string, jmethodID> m_methodMap;
};

} // namespace QVFramework
