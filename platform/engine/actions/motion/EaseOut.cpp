/*
 * Bends progress before handing it to an inner action, and forwards start and stop to it. The
 * inner action stays retained until the destructor.
 */
#include "engine/actions/motion/EaseOut.h"

#include <cmath>

namespace engine {

EaseOut* EaseOut::create(ActionInterval* action, float rate)
{
    if (!action)
        return nullptr;
    auto* a = new EaseOut();
    a->initWithDuration(action->getDuration());
    action->retain();
    a->m_inner = action;
    // A rate of zero or less becomes 1, which leaves progress linear and avoids a division by zero
    // in update.
    a->m_rate = rate > 0 ? rate : 1.0f;
    a->autorelease();
    return a;
}

EaseOut::~EaseOut()
{
    if (m_inner)
        m_inner->release();
}

void EaseOut::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void EaseOut::stop()
{
    m_inner->stop();
    ActionInterval::stop();
}

void EaseOut::update(float t)
{
    // With rate 2, t = 0.25 becomes 0.5: fast at first, slower toward the end.
    m_inner->update(t >= 1.0f ? 1.0f : std::pow(t, 1.0f / m_rate));
}

} // namespace engine
