#pragma once
// Scripts a Java stand-in from a test: canned answers, methods that throw, the calls it saw, and
// named actions that make it answer (on a Java thread of its own).
#include <jni.h>

#include <string>
#include <vector>

namespace jvmharness {

class StandInScript
{
public:
    // owner: the stand-in's JNI class path.
    explicit StandInScript(const std::string& owner);
    ~StandInScript();
    StandInScript(const StandInScript&) = delete;
    StandInScript& operator=(const StandInScript&) = delete;

    void Set(const std::string& method, const std::string& value);
    void Unset(const std::string& method);
    void Throws(const std::string& method, bool on = true);
    int Calls(const std::string& method) const;
    // The latest call's arguments as text; empty when the method was never called.
    std::vector<std::string> LastArgs(const std::string& method) const;
    // Forgets answers, throwing methods and calls.
    void Reset();
    // Runs a named action of the stand-in (for example "answerAlert" with the button index).
    void Act(const std::string& action, const std::string& arg = std::string());
    // Waits until the Java threads the stand-in started have finished.
    bool AwaitIdle(int millis = 5000);

private:
    jobject m_script = nullptr;
};

} // namespace jvmharness
