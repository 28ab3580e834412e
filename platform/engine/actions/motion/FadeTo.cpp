/*
 * Blends linearly from the opacity read in startWithTarget to the one given at create, so the
 * start must come before the updates.
 */
#include "engine/actions/motion/FadeTo.h"

#include "engine/nodes/Node.h"

#include <cmath>

namespace engine {

FadeTo* FadeTo::create(float duration, uint8_t opacity)
{
    auto* a = new FadeTo();
    a->initWithDuration(duration);
    a->m_to = opacity;
    a->autorelease();
    return a;
}

void FadeTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_from = target->getOpacity();
}

void FadeTo::update(float t)
{
    if (!m_target)
        return;
    // From 200 to 100, t = 0.5 gives 150; at the end m_to is used as it is.
    float v = t >= 1.0f ? float(m_to) : float(m_from) + (float(m_to) - float(m_from)) * t;
    m_target->setOpacity(static_cast<uint8_t>(std::lround(v)));
}

} // namespace engine
