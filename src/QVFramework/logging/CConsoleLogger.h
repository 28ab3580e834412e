#pragma once
#include "QVFramework/logging/IQVLogger.h"

#include <cstdarg>

namespace QVFramework {

// Writes each message as one line to the engine console log:
// <level tabs><file>::<function> - <message>, the message cut to 3,071 bytes.
class CConsoleLogger : public IQVLogger
{
public:
    static const int kMessageBufferSize = 3072;

    explicit CConsoleLogger(bool unused = false);
    ~CConsoleLogger() override;

    void Log(const int& level, const char* format, ...) override
#if defined(__GNUC__)
        __attribute__((format(printf, 3, 4)))
#endif
        ;
    void Log(const char* file, const char* function, const int& level, const char* format, ...) override
#if defined(__GNUC__)
        __attribute__((format(printf, 5, 6)))
#endif
        ;
    int SetPath(const char* path) override;
    ELogLevel SetLevel(const ELogLevel& level) override;
    int SetRotation(ELogRotateType type, const int& value) override;

    // The process-wide filter level shared by every console logger.
    static int CurrentLevel();

private:
    void Write(const char* file, const char* function, int level, const char* format, va_list args);
};

} // namespace QVFramework
