#pragma once
// Deferred release: objects handed over by autorelease() lose one reference when the
// pool is drained, which the director does once at the end of every frame.

#include <mutex>
#include <vector>

namespace engine {

class Object;

class ReleasePool
{
public:
    static ReleasePool* getInstance();

    void add(Object* object);
    // Releases everything added before the call; objects autoreleased while draining
    // wait for the next drain.
    void drain();
    size_t size() const;
    bool contains(const Object* object) const;

private:
    ReleasePool() = default;
    mutable std::mutex m_mutex;
    std::vector<Object*> m_objects;
};

} // namespace engine
