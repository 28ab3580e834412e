/*
 * Sets opacity from progress alone, ignoring what the target had before: t = 0.5 gives 127.5,
 * which lround makes 128.
 */
#include "engine/actions/motion/FadeIn.h"

#include "engine/nodes/Node.h"

#include <cmath>

namespace engine {

FadeIn* FadeIn::create(float duration)
{
    auto* a = new FadeIn();
    a->initWithDuration(duration);
    a->autorelease();
    return a;
}

void FadeIn::update(float t)
{
    if (m_target)
        m_target->setOpacity(static_cast<uint8_t>(std::lround(255.0f * t)));
}

} // namespace engine
