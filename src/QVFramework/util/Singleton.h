#pragma once

namespace QVFramework {

// One process-wide object of T, created with new on first use (thread-safe) and never destroyed.
// Task workers, HTTP dispatchers and Java threads are never joined and may still reach these
// services while the process exits, so they must outlive every thread: they are left to the
// operating system on purpose rather than deleted by a static destructor.
template <class T>
class Singleton
{
public:
    static T* Instance()
    {
        static T* const s_pInstance = new T();
        return s_pInstance;
    }
};

} // namespace QVFramework
