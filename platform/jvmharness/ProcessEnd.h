#pragma once
#include <cstdio>

#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace jvmharness {

// Ends a test or host process the way the app's process ends: without running static
// destructors. The core's task workers, the HTTP dispatchers and the Java threads are never
// joined and may still use what those destructors would free. The leak check that would run
// at exit runs here first; _exit (not _Exit) lets the thread sanitizer still set the exit code.
[[noreturn]] inline void EndProcess(int code)
{
    std::fflush(nullptr);
#if defined(__SANITIZE_ADDRESS__)
    __lsan_do_leak_check();
#endif
    ::_exit(code);
}

} // namespace jvmharness
