/*
 * Reads the timer's percentage in startWithTarget and blends from there to the given value, ending
 * exactly on it. If the target is not a ProgressTimer, no percentage is read or set.
 */
#include "engine/actions/motion/ProgressTo.h"

#include "engine/nodes/ProgressTimer.h"

namespace engine {

ProgressTo* ProgressTo::create(float duration, float percentage)
{
    auto* a = new ProgressTo();
    a->initWithDuration(duration);
    a->m_to = percentage;
    a->autorelease();
    return a;
}

void ProgressTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    if (auto* p = dynamic_cast<ProgressTimer*>(target))
        m_from = p->getPercentage();
}

void ProgressTo::update(float t)
{
    if (auto* p = dynamic_cast<ProgressTimer*>(m_target))
        p->setPercentage(t >= 1.0f ? m_to : m_from + (m_to - m_from) * t);
}

} // namespace engine
