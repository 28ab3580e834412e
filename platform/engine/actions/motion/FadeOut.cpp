/*
 * Sets opacity from the progress still to go, ignoring what the target had before: t = 0.2 gives
 * 255 * 0.8 = 204.
 */
#include "engine/actions/motion/FadeOut.h"

#include "engine/nodes/Node.h"

#include <cmath>

namespace engine {

FadeOut* FadeOut::create(float duration)
{
    auto* a = new FadeOut();
    a->initWithDuration(duration);
    a->autorelease();
    return a;
}

void FadeOut::update(float t)
{
    if (m_target)
        m_target->setOpacity(static_cast<uint8_t>(std::lround(255.0f * (1.0f - t))));
}

} // namespace engine
