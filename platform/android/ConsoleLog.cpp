#include "android/ConsoleLog.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace android {
namespace {
std::mutex& Mutex()
{
    static std::mutex m;
    return m;
}
struct State
{
    bool capture = false;
    bool echo = true;
    std::vector<std::string> lines;
};
// Never destroyed: threads still running while the process exits write lines.
State& S()
{
    static State* const s = new State();
    return *s;
}
} // namespace

void LogWrite(int priority, const char* tag, const std::string& text)
{
    std::lock_guard<std::mutex> lock(Mutex());
    State& s = S();
    if (s.echo)
    {
        // One write for the whole entry: a writer of another stream on the same terminal (the
        // demo's transcript) never lands inside it.
        const std::string line = std::to_string(priority) + "/" + (tag ? tag : "") + ": " + text + "\n";
        std::fwrite(line.data(), 1, line.size(), stderr);
    }
    if (s.capture)
    {
        s.lines.push_back(text);
    }
}

void LogCapture::Enable(bool on)
{
    std::lock_guard<std::mutex> lock(Mutex());
    S().capture = on;
}

void LogCapture::Clear()
{
    std::lock_guard<std::mutex> lock(Mutex());
    S().lines.clear();
}

std::vector<std::string> LogCapture::Lines()
{
    std::lock_guard<std::mutex> lock(Mutex());
    return S().lines;
}

std::string LogCapture::Text()
{
    std::lock_guard<std::mutex> lock(Mutex());
    std::string out;
    for (const auto& l : S().lines)
    {
        out += l;
        out += '\n';
    }
    return out;
}

void LogCapture::SetEcho(bool on)
{
    std::lock_guard<std::mutex> lock(Mutex());
    S().echo = on;
}

} // namespace android
