#pragma once
// Stand-in for the device's system log: every line goes to stderr and, while a capture is
// open, into an in-memory sink that tests read back.
#include <string>
#include <vector>

namespace android {

enum LogPriority
{
    LOG_VERBOSE = 2,
    LOG_DEBUG = 3,
    LOG_INFO = 4,
    LOG_WARN = 5,
    LOG_ERROR = 6,
    LOG_FATAL = 7,
};

// Writes one whole entry; concurrent writers never interleave within an entry.
void LogWrite(int priority, const char* tag, const std::string& text);

// Test sink. Captures every entry written while enabled (stderr output goes on regardless).
class LogCapture
{
public:
    static void Enable(bool on);
    static void Clear();
    static std::vector<std::string> Lines();
    // All captured entries joined with '\n'.
    static std::string Text();
    // Silences stderr (the sink still records); handy for noisy benchmarks.
    static void SetEcho(bool on);
};

} // namespace android
