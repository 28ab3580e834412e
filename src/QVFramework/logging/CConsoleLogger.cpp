/*
 * Formats printf-style messages into single lines for the engine console. Both Log() overloads
 * first check the level against the shared filter, then pass their arguments to Write(), which
 * builds the line. Path and rotation settings have no effect here.
 */
#include "QVFramework/logging/CConsoleLogger.h"

#include "engine/debug/ConsoleLog.h"

#include <Poco/Logger.h>

#include <cstdio>
#include <string>

namespace QVFramework {
namespace {
// The filter level lives in the Poco logger of this name, so every instance shares it.
// Poco releases its loggers at exit while threads still log: the extra reference keeps this one.
Poco::Logger& FilterLogger()
{
    // The static initializer runs once, so the extra reference is taken a single time.
    static Poco::Logger& logger = [] () -> Poco::Logger& {
        Poco::Logger& l = Poco::Logger::get("FileLogger");
        l.duplicate();
        return l;
    }();
    return logger;
}
} // namespace

CConsoleLogger::CConsoleLogger(bool) {}

CConsoleLogger::~CConsoleLogger() {}

int CConsoleLogger::CurrentLevel()
{
    return FilterLogger().getLevel();
}

void CConsoleLogger::Log(const int& level, const char* format, ...)
{
    // Higher numbers are less severe: with the filter at 4, a message of level 6 is dropped and
    // one of level 3 is written. Checking first saves the formatting.
    if (level > CurrentLevel())
        return;
    va_list ap;
    va_start(ap, format);
    Write(nullptr, nullptr, level, format, ap);
    va_end(ap);
}

void CConsoleLogger::Log(const char* file, const char* function, const int& level, const char* format, ...)
{
    if (level > CurrentLevel())
        return;
    va_list ap;
    va_start(ap, format);
    Write(file, function, level, format, ap);
    va_end(ap);
}

void CConsoleLogger::Write(const char* file, const char* function, int level, const char* format, va_list args)
{
    char message[kMessageBufferSize];
    int n = std::vsnprintf(message, sizeof message, format ? format : "", args);
    // A negative result is a formatting error, after which the buffer's content cannot be relied
    // on; the line then goes out with an empty message.
    if (n < 0)
        message[0] = '\0';

    std::string line;
    line.reserve(static_cast<size_t>(level > 0 ? level : 0) + 64 + sizeof message);
    // The level shows as indentation, so level 3 gives three tabs; zero or less gives none.
    if (level > 0)
        line.append(static_cast<size_t>(level), '\t');
    if (file || function)
    {
        line += file ? file : "";
        line += "::";
        line += function ? function : "";
    }
    line += " - ";
    line += message;
    // The finished line is passed as an argument, not as the format, so a percent sign in the
    // message is not interpreted again.
    engine::Log("%s", line.c_str());
}

int CConsoleLogger::SetPath(const char*)
{
    return 1;
}

IQVLogger::ELogLevel CConsoleLogger::SetLevel(const ELogLevel& level)
{
    // Returning the earlier level lets a caller restore it later; the change affects all console
    // loggers.
    ELogLevel previous = static_cast<ELogLevel>(FilterLogger().getLevel());
    FilterLogger().setLevel(static_cast<int>(level));
    return previous;
}

int CConsoleLogger::SetRotation(ELogRotateType, const int&)
{
    return 1;
}

} // namespace QVFramework
