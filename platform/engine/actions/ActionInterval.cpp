/*
 * Adds up frame times in m_elapsed and turns them into the 0 to 1 fraction given to update().
 */
#include "engine/actions/ActionInterval.h"

#include <algorithm>

namespace engine {

bool ActionInterval::initWithDuration(float duration)
{
    m_duration = std::max(0.0f, duration);
    m_elapsed = 0;
    m_firstTick = true;
    return true;
}

void ActionInterval::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    m_elapsed = 0;
    m_firstTick = true;
}

bool ActionInterval::isDone() const
{
    // Needs one step first, so a zero-duration action still gets its update(1).
    return !m_firstTick && m_elapsed + 1e-6f >= m_duration;
}

void ActionInterval::step(float dt)
{
    if (m_firstTick)
    {
        m_firstTick = false;
        m_elapsed = 0;
    }
    m_elapsed += dt;
    float t = m_duration > 0 ? std::min(1.0f, m_elapsed / m_duration) : 1.0f;
    // Same tolerance as isDone(), so an action can't finish without reaching exactly 1.
    if (m_duration > 0 && m_elapsed + 1e-6f >= m_duration)
        t = 1.0f;
    update(std::max(0.0f, t));
}

} // namespace engine
