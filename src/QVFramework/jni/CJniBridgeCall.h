#pragma once
#include "QVFramework/jni/JniMethodLookup.h"

#include <jni.h>

#include <map>
#include <string>
#include <vector>

namespace QVFramework {

// One call into Java the way every bridge makes it: look the method up through the class cache,
// make the arguments as local references, make the call, clear (and log) a Java exception it
// threw, release the local references and, last and on every path, detach the calling thread when
// the framework created it. Lives on the stack of one bridge operation; never nest two on a thread.
class CJniBridgeCall
{
public:
    CJniBridgeCall() = default;
    ~CJniBridgeCall();
    CJniBridgeCall(const CJniBridgeCall&) = delete;
    CJniBridgeCall& operator=(const CJniBridgeCall&) = delete;

    // Static method of a (cached) class. False when it cannot be found: give the failure value.
    bool Static(const char* className, const char* methodName, const char* signature);
    // Instance method of a (cached) class, to be called on target (a bridge object).
    bool Method(jobject target, const char* className, const char* methodName, const char* signature);

    bool Found() const { return m_found; }
    JNIEnv* Env() const { return m_info.env; }

    // Arguments, released when the call ends.
    jstring String(const std::string& text);
    jobject StringList(const std::vector<std::string>& texts);
    jobject StringMap(const std::map<std::string, std::string>& texts);
    // Takes a local reference into the call's keeping.
    jobject Keep(jobject local);

    // Each returns false, leaving out untouched, when the method was not found or Java threw.
    template <class... A>
    bool CallVoid(A... args)
    {
        if (!m_found)
            return false;
        if (m_target)
            m_info.env->CallVoidMethod(m_target, m_info.methodID, args...);
        else
            m_info.env->CallStaticVoidMethod(m_info.classID, m_info.methodID, args...);
        return !Threw();
    }

    template <class... A>
    bool CallBoolean(bool& out, A... args)
    {
        if (!m_found)
            return false;
        jboolean r = m_target ? m_info.env->CallBooleanMethod(m_target, m_info.methodID, args...)
                              : m_info.env->CallStaticBooleanMethod(m_info.classID, m_info.methodID, args...);
        if (Threw())
            return false;
        out = r == JNI_TRUE;
        return true;
    }

    template <class... A>
    bool CallInt(int& out, A... args)
    {
        if (!m_found)
            return false;
        jint r = m_target ? m_info.env->CallIntMethod(m_target, m_info.methodID, args...)
                          : m_info.env->CallStaticIntMethod(m_info.classID, m_info.methodID, args...);
        if (Threw())
            return false;
        out = r;
        return true;
    }

    template <class... A>
    bool CallLong(long long& out, A... args)
    {
        if (!m_found)
            return false;
        jlong r = m_target ? m_info.env->CallLongMethod(m_target, m_info.methodID, args...)
                           : m_info.env->CallStaticLongMethod(m_info.classID, m_info.methodID, args...);
        if (Threw())
            return false;
        out = r;
        return true;
    }

    template <class... A>
    bool CallFloat(float& out, A... args)
    {
        if (!m_found)
            return false;
        jfloat r = m_target ? m_info.env->CallFloatMethod(m_target, m_info.methodID, args...)
                            : m_info.env->CallStaticFloatMethod(m_info.classID, m_info.methodID, args...);
        if (Threw())
            return false;
        out = r;
        return true;
    }

    // An object result, kept by the call (released when it ends).
    template <class... A>
    bool CallObject(jobject& out, A... args)
    {
        if (!m_found)
            return false;
        jobject r = m_target ? m_info.env->CallObjectMethod(m_target, m_info.methodID, args...)
                             : m_info.env->CallStaticObjectMethod(m_info.classID, m_info.methodID, args...);
        if (Threw())
            return false;
        out = Keep(r);
        return true;
    }

    // A text result as UTF-8 (a null Java string gives an empty text).
    template <class... A>
    bool CallString(std::string& out, A... args)
    {
        jobject r = nullptr;
        if (!CallObject(r, args...))
            return false;
        out = ToString(static_cast<jstring>(r));
        return true;
    }

private:
    bool Threw();
    static std::string ToString(jstring s);

    JniMethodLookup m_info;
    jobject m_target = nullptr;
    const char* m_methodName = "";
    bool m_found = false;
    std::vector<jobject> m_locals;
};

} // namespace QVFramework
