/*
 * Interpolates between two percentages fixed at create, ignoring what the timer shows when
 * started: from 20 to 80, t = 0.5 gives 50. A target that is not a ProgressTimer is left alone.
 */
#include "engine/actions/motion/ProgressFromTo.h"

#include "engine/nodes/ProgressTimer.h"

namespace engine {

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercentage, float toPercentage)
{
    auto* a = new ProgressFromTo();
    a->initWithDuration(duration);
    a->m_from = fromPercentage;
    a->m_to = toPercentage;
    a->autorelease();
    return a;
}

void ProgressFromTo::update(float t)
{
    if (auto* p = dynamic_cast<ProgressTimer*>(m_target))
        p->setPercentage(t >= 1.0f ? m_to : m_from + (m_to - m_from) * t);
}

} // namespace engine
