/*
 * Interpolates from the position saved in startWithTarget to a fixed end point.
 */
#include "engine/actions/motion/MoveTo.h"

#include "engine/nodes/Node.h"

namespace engine {

MoveTo* MoveTo::create(float duration, const Point& position)
{
    auto* a = new MoveTo();
    a->initWithDuration(duration);
    a->m_end = position;
    a->autorelease();
    return a;
}

void MoveTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
    // Worked out at each start, so the same action started again from another place still ends at
    // m_end.
    m_delta = m_end - m_start;
}

void MoveTo::update(float t)
{
    if (!m_target)
        return;
    // The end state exactly, not start + delta rounded.
    m_target->setPosition(t >= 1.0f ? m_end : m_start + m_delta * t);
}

} // namespace engine
