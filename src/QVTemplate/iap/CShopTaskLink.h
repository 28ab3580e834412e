#pragma once
#include <atomic>
#include <mutex>

namespace QVTemplate { namespace iap {

// What the shop holds instead of a store task. The shop keeps its handler until it answers, which
// may be long after the task stopped waiting, or never: the link outlives the task for that. It
// has two owners, the task's run (Detach) and the shop's one answer (Release), and goes with the
// last of them.
template <class Derived, class Task>
class CShopTaskLink
{
public:
    explicit CShopTaskLink(Task* task) : m_pTask(task) {}

    // The task stops listening: once this returns, no answer reaches it. Not with the task's lock
    // held: an answer under way holds the link's lock, then the task's.
    void Detach()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_pTask = nullptr;
        }
        Release();
    }

protected:
    ~CShopTaskLink() = default;

    // Hands the task to `forward` under the link's lock while it listens; false once it stopped.
    template <class Forward>
    bool ToTask(Forward&& forward)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_pTask)
            return false;
        forward(*m_pTask);
        return true;
    }

    void Release()
    {
        if (--m_iRefs == 0)
            delete static_cast<Derived*>(this);
    }

private:
    std::mutex m_mutex;
    Task* m_pTask;
    std::atomic<int> m_iRefs{2}; // the task's and the shop's
};

}} // namespace QVTemplate::iap
