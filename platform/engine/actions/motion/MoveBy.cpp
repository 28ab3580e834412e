/*
 * Sets the position to the one saved in startWithTarget plus the offset scaled by t, so position
 * changes made elsewhere during the run are overwritten.
 */
#include "engine/actions/motion/MoveBy.h"

#include "engine/nodes/Node.h"

namespace engine {

MoveBy* MoveBy::create(float duration, const Point& delta)
{
    auto* a = new MoveBy();
    a->initWithDuration(duration);
    a->m_delta = delta;
    a->autorelease();
    return a;
}

void MoveBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
}

void MoveBy::update(float t)
{
    if (m_target)
        m_target->setPosition(m_start + m_delta * t);
}

} // namespace engine
