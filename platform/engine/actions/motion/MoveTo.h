#pragma once
// Moves the target from where it is when started to a position.

#include "engine/actions/ActionInterval.h"
#include "engine/base/Geometry.h"

namespace engine {

class MoveTo : public ActionInterval
{
public:
    static MoveTo* create(float duration, const Point& position);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Point m_end;
    Point m_start;
    Point m_delta;
};

} // namespace engine
