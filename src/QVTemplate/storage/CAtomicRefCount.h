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

    void Increment() { m_count.fetch_add(1, std::memory_order_relaxed); }
    // True when the count reached 0 and the owner is to be deleted.
    bool Decrement() { return m_count.fetch_sub(1, std::memory_order_acq_rel) == 1; }
    int Value() const { return m_count.load(std::memory_order_relaxed); }

private:
    std::atomic<int> m_count{1};
};

}} // namespace QVTemplate::storage

// duplicate/release over a mutable CAtomicRefCount m_refCount; `qualifier` is empty or virtual.
#define QV_COUNTED_OPERATIONS(qualifier)                                                           \
    qualifier void duplicate() const { m_refCount.Increment(); }                                   \
    qualifier void release() const                                                                 \
    {                                                                                              \
        if (m_refCount.Decrement())                                                                \
            delete this;                                                                           \
    }                                                                                              \
    int referenceCount() const { return m_refCount.Value(); }
