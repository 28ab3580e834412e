#pragma once
// The engine's console log: printf-style, one entry per call, to the device log.

namespace engine {

void Log(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

} // namespace engine
