/*
 * Formats a message on the stack, or on the heap when it is too long for that, and writes it to
 * the device log at debug level.
 */
#include "engine/debug/ConsoleLog.h"

#include "android/ConsoleLog.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

namespace engine {

void Log(const char* format, ...)
{
    va_list ap;
    va_start(ap, format);
    va_list copy;
    // The first vsnprintf uses up ap, so a text of 1024 characters or more needs this copy for its
    // second pass.
    va_copy(copy, ap);
    char small[1024];
    int n = std::vsnprintf(small, sizeof small, format, ap);
    va_end(ap);
    std::string text;
    if (n >= 0 && static_cast<size_t>(n) < sizeof small)
    {
        text.assign(small, static_cast<size_t>(n));
    }
    else if (n >= 0)
    {
        std::vector<char> big(static_cast<size_t>(n) + 1);
        std::vsnprintf(big.data(), big.size(), format, copy);
        text.assign(big.data(), static_cast<size_t>(n));
    }
    va_end(copy);
    android::LogWrite(android::LOG_DEBUG, "engine", text);
}

} // namespace engine
