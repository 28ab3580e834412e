#pragma once
// A small Java for the targets that take what the Java layer hands over: strings, maps,
// collections and string arrays behind a JNIEnv and a JavaVM (installed as the framework's VM),
// with the JNI's rules checked. A call the real VM would crash on or abort under -Xcheck:jni (a
// JNI call with an exception pending, a method of one class called on an object of another,
// string characters asked of something that is no string, local references piling up in a loop)
// stops the run with the reason, so the fault shows with its stack.
#include <jni.h>

#include <string>
#include <utility>
#include <vector>

namespace fuzzjava {

class Java
{
public:
    // The one Java of the process; the first call installs it as the framework's VM.
    static Java& Get();

    JNIEnv* Env();

    // Java objects made for the code under test, alive until Reset.
    jstring String(const std::u16string& units);
    // "~" is null; text that starts with \x01 is raw UTF-16 (little-endian, lone surrogates and
    // all); any other text is read as UTF-8, bad sequences replaced as Java would.
    jstring Text(const std::string& bytes);
    jobject Map(const std::vector<std::pair<jobject, jobject>>& entries);
    jobject List(const std::vector<jobject>& items);
    jobjectArray Array(const std::vector<jobject>& items);
    // The n-th Java method call from now throws (0: none does).
    void ThrowAtCall(int n);

    // Checks that nothing is left pending or held, then drops every object.
    void Reset();

    struct Impl;

private:
    Java();
    Impl* m_impl;
};

} // namespace fuzzjava
