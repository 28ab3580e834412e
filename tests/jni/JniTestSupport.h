#pragma once
// Shared bits of the JVM suites: a framework thread to run bridge calls on, and the log capture.
#include <functional>
#include <string>
#include <vector>

namespace jnitest {

// Runs fn on a Poco::Thread (a thread the framework created, like a task worker) and joins it.
void OnFrameworkThread(const std::function<void()>& fn);

// Captures the library's log lines (debug level) while alive.
class LogLines
{
public:
    LogLines();
    ~LogLines();
    bool Contains(const std::string& text) const;
    int Count(const std::string& text) const;
    std::vector<std::string> All() const;
};

} // namespace jnitest
