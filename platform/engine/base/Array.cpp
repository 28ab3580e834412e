/*
 * Wraps a vector of object pointers and pairs each insertion with a retain and each removal with a
 * release. Null is never stored. The same object may appear several times and then holds one
 * reference per entry.
 */
#include "engine/base/Array.h"

#include <algorithm>

namespace engine {

Array* Array::create()
{
    auto* a = new Array();
    a->autorelease();
    return a;
}

Array::~Array()
{
    removeAllObjects();
}

void Array::addObject(Object* object)
{
    if (!object)
        return;
    object->retain();
    m_objects.push_back(object);
}

void Array::insertObject(Object* object, size_t index)
{
    if (!object)
        return;
    object->retain();
    // An index past the end appends: index 9 in a list of 3 inserts at 3.
    m_objects.insert(m_objects.begin() + static_cast<std::ptrdiff_t>(std::min(index, m_objects.size())), object);
}

void Array::removeObject(Object* object)
{
    auto it = std::find(m_objects.begin(), m_objects.end(), object);
    if (it == m_objects.end())
        return;
    // Erased before the release, because the release may destroy the object, and its destructor
    // could reach back into this list.
    m_objects.erase(it);
    object->release();
}

void Array::removeObjectAtIndex(size_t index)
{
    if (index >= m_objects.size())
        return;
    Object* o = m_objects[index];
    m_objects.erase(m_objects.begin() + static_cast<std::ptrdiff_t>(index));
    o->release();
}

void Array::removeAllObjects()
{
    std::vector<Object*> objects;
    // The entries move to a local vector first, so a destructor run by a release finds this list
    // empty and can change it without disturbing the loop.
    objects.swap(m_objects);
    for (Object* o : objects)
        o->release();
}

Object* Array::objectAtIndex(size_t index) const
{
    return index < m_objects.size() ? m_objects[index] : nullptr;
}

Object* Array::lastObject() const
{
    return m_objects.empty() ? nullptr : m_objects.back();
}

bool Array::containsObject(const Object* object) const
{
    return std::find(m_objects.begin(), m_objects.end(), object) != m_objects.end();
}

size_t Array::indexOfObject(const Object* object) const
{
    // find returns end() for an absent object, which makes the difference equal to count().
    return static_cast<size_t>(std::find(m_objects.begin(), m_objects.end(), object) - m_objects.begin());
}

} // namespace engine
