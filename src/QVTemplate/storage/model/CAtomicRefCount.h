#pragma once
#include <atomic>

namespace QVTemplate { namespace storage {

// The count of a counted record: starts at 1; a copied record starts its own count at 1.
class CAtomicRefCount
{
public:
    CAtomicRefCount() = default;
    CAtomicRefCount(const CAtomicRefCount&) {}
    CAtomicRefCount& operator=(const CAtomicRefCount&) { return *this; }

    // Both return the new count; the owner is deleted when Decrement gives 0.
    int Increment() { return m_count.fetch_add(1, std::memory_order_relaxed) + 1; }
    int Decrement() { return m_count.fetch_sub(1, std::memory_order_acq_rel) - 1; }
    int Value() const { return m_count.load(std::memory_order_relaxed); }

private:
    std::atomic<int> m_count{1};
};

}} // namespace QVTemplate::storage

// duplicate/release over a CAtomicRefCount m_refCount, each returning the new count;
// `qualifier` is empty or virtual.
#define QV_COUNTED_OPERATIONS(qualifier)                                                           \
    qualifier int duplicate() { return m_refCount.Increment(); }                                   \
    qualifier int release()                                                                        \
    {                                                                                              \
        const int count = m_refCount.Decrement();                                                  \
        if (count == 0)                                                                            \
            delete this;                                                                           \
        return count;                                                                              \
    }                                                                                              \
    int referenceCount() const { return m_refCount.Value(); }
