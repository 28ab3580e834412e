/*
 * Drives a Java Script object from C++ through JNI. The constructor fetches the script registered
 * for an owner and holds it; each operation then looks up its Java method, passes its arguments as
 * temporary Java strings, and turns a Java exception into a test failure. When the script could
 * not be obtained, operations do nothing or return their failure value, so a test reports failures
 * instead of crashing on a null object.
 */
#include "jvmharness/StandInScript.h"

#include "jvmharness/JvmHarness.h"

#include <gtest/gtest.h>

namespace jvmharness {
namespace {

const char* const kScriptClass = "felthaven/standin/Script";

jclass ScriptClass()
{
    return FindClass(kScriptClass);
}

// Looks the ID up on every call. A missing method leaves an exception pending, which is reported
// and cleared first; the second failure names the method with its signature, and is the one that
// appears when the class itself is absent.
jmethodID Method(JNIEnv* env, const char* name, const char* sig)
{
    jclass cls = ScriptClass();
    jmethodID id = cls ? env->GetMethodID(cls, name, sig) : nullptr;
    if (!id)
    {
        FailOnJavaException(env, name);
        ADD_FAILURE() << "Script." << name << sig << " not found";
    }
    return id;
}

// A local Java string that deletes itself.
struct LocalString
{
    LocalString(JNIEnv* e, const std::string& text) : env(e), s(e->NewStringUTF(text.c_str())) {}
    ~LocalString()
    {
        if (s)
            env->DeleteLocalRef(s);
    }
    JNIEnv* env;
    jstring s;
};

// A Java null becomes empty text, so LastArgs shows a null argument and an empty string alike.
std::string ToString(JNIEnv* env, jstring s)
{
    if (!s)
        return std::string();
    const char* chars = env->GetStringUTFChars(s, nullptr);
    std::string text = chars ? chars : "";
    if (chars)
        env->ReleaseStringUTFChars(s, chars);
    return text;
}

} // namespace

StandInScript::StandInScript(const std::string& owner)
{
    JNIEnv* env = Env();
    jclass cls = ScriptClass();
    if (!env || !cls)
    {
        ADD_FAILURE() << "the stand-in script class is not loaded";
        return;
    }
    jmethodID get = env->GetStaticMethodID(cls, "get", "(Ljava/lang/String;)Lfelthaven/standin/Script;");
    LocalString name(env, owner);
    jobject script = get ? env->CallStaticObjectMethod(cls, get, name.s) : nullptr;
    if (FailOnJavaException(env, "Script.get") || !script)
        return;
    // The local reference is valid just on this thread and in this frame, while the object may
    // outlive both, so a global one is kept.
    m_script = env->NewGlobalRef(script);
    env->DeleteLocalRef(script);
}

StandInScript::~StandInScript()
{
    if (m_script)
        if (JNIEnv* env = Env())
            env->DeleteGlobalRef(m_script);
}

void StandInScript::Set(const std::string& method, const std::string& value)
{
    JNIEnv* env = Env();
    jmethodID id = Method(env, "setAnswer", "(Ljava/lang/String;Ljava/lang/String;)V");
    if (!id || !m_script)
        return;
    LocalString m(env, method), v(env, value);
    env->CallVoidMethod(m_script, id, m.s, v.s);
    FailOnJavaException(env, "Script.setAnswer");
}

void StandInScript::Unset(const std::string& method)
{
    JNIEnv* env = Env();
    jmethodID id = Method(env, "setAnswer", "(Ljava/lang/String;Ljava/lang/String;)V");
    if (!id || !m_script)
        return;
    LocalString m(env, method);
    // A null answer is what removes it; Set with an empty string still stores an answer.
    env->CallVoidMethod(m_script, id, m.s, static_cast<jstring>(nullptr));
    FailOnJavaException(env, "Script.setAnswer");
}

void StandInScript::Throws(const std::string& method, bool on)
{
    JNIEnv* env = Env();
    jmethodID id = Method(env, "setThrows", "(Ljava/lang/String;Z)V");
    if (!id || !m_script)
        return;
    LocalString m(env, method);
    env->CallVoidMethod(m_script, id, m.s, on ? JNI_TRUE : JNI_FALSE);
    FailOnJavaException(env, "Script.setThrows");
}

// Returns -1 when the count could not be read, which keeps failure apart from 0, a method that was
// not called.
int StandInScript::Calls(const std::string& method) const
{
    JNIEnv* env = Env();
    jmethodID id = Method(env, "count", "(Ljava/lang/String;)I");
    if (!id || !m_script)
        return -1;
    LocalString m(env, method);
    jint n = env->CallIntMethod(m_script, id, m.s);
    return FailOnJavaException(env, "Script.count") ? -1 : n;
}

std::vector<std::string> StandInScript::LastArgs(const std::string& method) const
{
    std::vector<std::string> out;
    JNIEnv* env = Env();
    jmethodID id = Method(env, "lastArgs", "(Ljava/lang/String;)[Ljava/lang/String;");
    if (!id || !m_script)
        return out;
    LocalString m(env, method);
    auto arr = static_cast<jobjectArray>(env->CallObjectMethod(m_script, id, m.s));
    // The exception check comes first, since a call that threw has no usable result.
    if (FailOnJavaException(env, "Script.lastArgs") || !arr)
        return out;
    const jsize n = env->GetArrayLength(arr);
    for (jsize i = 0; i < n; ++i)
    {
        auto s = static_cast<jstring>(env->GetObjectArrayElement(arr, i));
        out.push_back(ToString(env, s));
        // Freed per element, so a long argument list does not hold all its local references at
        // once.
        if (s)
            env->DeleteLocalRef(s);
    }
    env->DeleteLocalRef(arr);
    return out;
}

void StandInScript::Reset()
{
    JNIEnv* env = Env();
    jmethodID id = Method(env, "reset", "()V");
    if (!id || !m_script)
        return;
    env->CallVoidMethod(m_script, id);
    FailOnJavaException(env, "Script.reset");
}

void StandInScript::Act(const std::string& action, const std::string& arg)
{
    JNIEnv* env = Env();
    jmethodID id = Method(env, "act", "(Ljava/lang/String;Ljava/lang/String;)V");
    if (!id || !m_script)
        return;
    LocalString a(env, action), v(env, arg);
    env->CallVoidMethod(m_script, id, a.s, v.s);
    FailOnJavaException(env, ("Script.act " + action).c_str());
}

bool StandInScript::AwaitIdle(int millis)
{
    JNIEnv* env = Env();
    jmethodID id = Method(env, "awaitIdle", "(J)Z");
    if (!id || !m_script)
        return false;
    // The cast matters: the Java parameter is a 64-bit long, and a variadic call would otherwise
    // pass a plain int.
    jboolean idle = env->CallBooleanMethod(m_script, id, static_cast<jlong>(millis));
    // False covers both a script that is still busy and a call that threw; the second is also
    // recorded as a test failure.
    return !FailOnJavaException(env, "Script.awaitIdle") && idle == JNI_TRUE;
}

} // namespace jvmharness
