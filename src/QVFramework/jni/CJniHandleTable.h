#pragma once
#include <condition_variable>
#include <exception>
#include <map>
#include <mutex>
#include <thread>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace QVFramework {

// Native handlers travel to Java as a Java int, which cannot hold a pointer on a 64-bit process.
// Each bridge registers its handler here and passes the id; callbacks look the id up and call the
// handler only while it is registered, under its own type. 0 is never an id (it means "no handler").
// Removing an id waits for calls already running on other threads, so the handler can be destroyed
// right after Remove returns.
class CJniHandleTable
{
public:
    static constexpr int kNoHandle = 0;
    // How long Remove waits for a callback still running on another thread.
    static constexpr int kRemoveTimeoutMs = 5000;

    static CJniHandleTable& Instance();

    template <class T>
    int Add(T* handler)
    {
        return handler ? AddEntry(typeid(T), handler) : kNoHandle;
    }

    // Calls fn(handler) when id is a live T; with once, the id is used up by this call. A throwing
    // handler is caught and logged. Returns whether the handler was called.
    template <class T, class F>
    bool Call(int id, F&& fn, bool once = false)
    {
        void* p = Acquire(id, typeid(T), once);
        if (!p)
            return false;
        try
        {
            fn(static_cast<T*>(p));
        }
        catch (const std::exception& e)
        {
            LogThrow(id, e.what());
        }
        catch (...)
        {
            LogThrow(id, "unknown exception");
        }
        Release(id);
        return true;
    }

    void Remove(int id);
    // Removes every id registered for this handler.
    void RemoveHandler(const void* handler);
    bool Contains(int id) const;
    size_t Size() const;

private:
    struct Entry
    {
        void* handler = nullptr;
        std::type_index type{typeid(void)};
        bool removed = false;
        std::vector<std::thread::id> callers;
    };

    CJniHandleTable() = default;
    int AddEntry(const std::type_info& type, void* handler);
    void* Acquire(int id, const std::type_info& type, bool once);
    void Release(int id);
    void RemoveLocked(std::unique_lock<std::mutex>& lock, int id);
    static void LogThrow(int id, const char* what);

    mutable std::mutex m_mutex;
    std::condition_variable m_released;
    std::map<int, Entry> m_entries;
    int m_nextId = 1;
};

} // namespace QVFramework
