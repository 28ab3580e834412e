#pragma once
// Counted engine object. Starts at 1; release() at 0 deletes. autorelease() hands the
// creator's reference to the release pool, which drops it at the end of the frame.

#include <atomic>

namespace engine {

class Scheduler;

class Object
{
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    void retain();
    void release();
    Object* autorelease();
    int retainCount() const;

    // Poco::AutoPtr spelling, so counted engine objects can be held by AutoPtr too.
    void duplicate() { retain(); }

    // Called every frame when the object is scheduled for per-frame updates through
    // Scheduler::scheduleUpdate without an explicit callback.
    virtual void update(float dt);

private:
    friend class Scheduler;
    std::atomic<int> m_count{1};
    // The scheduler that holds timers for this object; told when the object dies.
    Scheduler* m_scheduler = nullptr;
};

} // namespace engine
