/*
 * Parks references under a mutex and drops them in batches: add() queues a pointer and drain()
 * releases once per entry, so an object added twice loses two references.
 */
#include "engine/base/ReleasePool.h"

#include "engine/base/Object.h"

#include <algorithm>

namespace engine {

ReleasePool* ReleasePool::getInstance()
{
    static ReleasePool* pool = new ReleasePool();
    return pool;
}

void ReleasePool::add(Object* object)
{
    if (!object)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_objects.push_back(object);
}

void ReleasePool::drain()
{
    std::vector<Object*> batch;
    {
        // The lock covers only the swap: a destructor run by release() may call add(), which takes
        // the same non-recursive mutex.
        std::lock_guard<std::mutex> lock(m_mutex);
        batch.swap(m_objects);
    }
    for (Object* o : batch)
        o->release();
}

size_t ReleasePool::size() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_objects.size();
}

bool ReleasePool::contains(const Object* object) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return std::find(m_objects.begin(), m_objects.end(), object) != m_objects.end();
}

} // namespace engine
