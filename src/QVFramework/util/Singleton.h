#pragma once
#include <memory>
#include <mutex>

namespace QVFramework {

// One process-wide object of T, created with new on first use (thread-safe) and deleted at exit.
template <class T>
class Singleton
{
public:
    static T* Instance()
    {
        std::call_once(s_once, [] { s_pInstance.reset(new T()); });
        return s_pInstance.get();
    }

private:
    static std::unique_ptr<T> s_pInstance;
    static std::once_flag s_once;
};

template <class T>
std::unique_ptr<T> Singleton<T>::s_pInstance;
template <class T>
std::once_flag Singleton<T>::s_once;

} // namespace QVFramework
