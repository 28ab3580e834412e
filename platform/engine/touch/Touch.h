#pragma once
// One finger. Locations are in world (design) points, y up; view locations are window
// pixels from the top-left, y down.

#include "engine/base/Geometry.h"
#include "engine/base/Object.h"

namespace engine {

class Touch : public Object
{
public:
    Touch(int id, const Point& location) : m_id(id), m_location(location), m_previous(location), m_start(location) {}

    int getID() const { return m_id; }
    const Point& getLocation() const { return m_location; }
    const Point& getPreviousLocation() const { return m_previous; }
    const Point& getStartLocation() const { return m_start; }
    Point getDelta() const { return m_location - m_previous; }
    // Window pixels, top-left origin.
    Point getLocationInView() const;

    void moveTo(const Point& location)
    {
        m_previous = m_location;
        m_location = location;
    }

private:
    int m_id;
    Point m_location;
    Point m_previous;
    Point m_start;
};

} // namespace engine
