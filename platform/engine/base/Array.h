#pragma once
// An ordered list that holds one reference to each object in it.

#include "engine/base/Object.h"

#include <cstddef>
#include <vector>

namespace engine {

class Array : public Object
{
public:
    static Array* create();
    ~Array() override;

    void addObject(Object* object);
    void insertObject(Object* object, size_t index);
    // Removes the first occurrence.
    void removeObject(Object* object);
    void removeObjectAtIndex(size_t index);
    void removeAllObjects();
    Object* objectAtIndex(size_t index) const;
    Object* lastObject() const;
    bool containsObject(const Object* object) const;
    // count() when absent.
    size_t indexOfObject(const Object* object) const;
    size_t count() const { return m_objects.size(); }
    const std::vector<Object*>& data() const { return m_objects; }

private:
    std::vector<Object*> m_objects;
};

} // namespace engine
