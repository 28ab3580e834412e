/*
 * Maps its own elapsed fraction onto rounds of one inner action. Each update finishes the rounds
 * that time has passed, then updates the current one. The inner action is driven through update(),
 * not step(), with m_done and m_innerStarted keeping the position between frames.
 */
#include "engine/actions/Repeat.h"

#include <cmath>

namespace engine {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times)
{
    if (!action)
        return nullptr;
    auto* a = new Repeat();
    a->initWithDuration(action->getDuration() * static_cast<float>(times));
    action->retain();
    a->m_inner = action;
    a->m_times = times;
    a->autorelease();
    return a;
}

Repeat::~Repeat()
{
    if (m_inner)
        m_inner->release();
}

void Repeat::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_done = 0;
    m_innerStarted = false;
}

void Repeat::stop()
{
    if (m_innerStarted)
        m_inner->stop();
    m_innerStarted = false;
    ActionInterval::stop();
}

void Repeat::update(float t)
{
    Node* target = m_target;
    const double d = m_inner->getDuration();
    const double now = t >= 1.0f ? static_cast<double>(m_duration) : t * static_cast<double>(m_duration);
    while (m_target && m_done < m_times)
    {
        if (!m_innerStarted)
        {
            m_inner->startWithTarget(target);
            m_innerStarted = true;
        }
        double end = d * (m_done + 1);
        if (t >= 1.0f || now + 1e-6 >= end)
        {
            m_inner->update(1.0f);
            // The callback may have stopped this action, and stop() has then already stopped the
            // inner one.
            if (!m_target)
                return;
            m_inner->stop();
            m_innerStarted = false;
            ++m_done;
            continue;
        }
        // With d = 2 and now = 5, two rounds are done and the third gets (5 - 4) / 2 = 0.5.
        m_inner->update(d > 0 ? static_cast<float>((now - d * m_done) / d) : 1.0f);
        return;
    }
}

} // namespace engine
