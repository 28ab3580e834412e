/*
 * Adds a growing share of the angle to the rotation saved in startWithTarget: from 30 with an
 * angle of 90, t = 0.5 gives 75. The sum is passed on without wrapping.
 */
#include "engine/actions/motion/RotateBy.h"

#include "engine/nodes/Node.h"

namespace engine {

RotateBy* RotateBy::create(float duration, float degrees)
{
    auto* a = new RotateBy();
    a->initWithDuration(duration);
    a->m_angle = degrees;
    a->autorelease();
    return a;
}

void RotateBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_start = target->getRotation();
}

void RotateBy::update(float t)
{
    if (m_target)
        m_target->setRotation(m_start + m_angle * t);
}

} // namespace engine
