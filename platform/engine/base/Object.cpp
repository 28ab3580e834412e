#include "engine/base/Object.h"

#include "engine/base/ReleasePool.h"
#include "engine/base/Scheduler.h"

#include <cassert>

namespace engine {

Object::Object() = default;

Object::~Object()
{
    // A dying target must never be called again, even if its owner forgot to unschedule it.
    if (m_scheduler)
        m_scheduler->forgetTarget(this);
}

void Object::retain()
{
    m_count.fetch_add(1, std::memory_order_relaxed);
}

void Object::release()
{
    int before = m_count.fetch_sub(1, std::memory_order_acq_rel);
    assert(before > 0);
    if (before == 1)
        delete this;
}

Object* Object::autorelease()
{
    ReleasePool::getInstance()->add(this);
    return this;
}

int Object::retainCount() const
{
    return m_count.load(std::memory_order_relaxed);
}

void Object::update(float) {}

} // namespace engine
