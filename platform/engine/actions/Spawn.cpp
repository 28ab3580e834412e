/*
 * Runs several actions side by side on one target by mapping its own progress onto each child's
 * duration. The factories lead to createWithArray, which retains each child until the destructor
 * releases it. startWithTarget clears the finished flags, update sets them as children end, and
 * stop ends just the ones still open.
 */
#include "engine/actions/Spawn.h"

#include <algorithm>
#include <cstdarg>

namespace engine {

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions)
{
    return createWithArray(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::create(FiniteTimeAction* first, ...)
{
    va_list ap;
    va_start(ap, first);
    const std::vector<FiniteTimeAction*> list = listOf(first, ap);
    va_end(ap);
    return createWithArray(list);
}

Spawn* Spawn::createWithArray(const std::vector<FiniteTimeAction*>& actions)
{
    auto* s = new Spawn();
    float longest = 0;
    for (FiniteTimeAction* a : actions)
    {
        if (!a)
            continue;
        a->retain();
        s->m_actions.push_back(a);
        longest = std::max(longest, a->getDuration());
    }
    s->initWithDuration(longest);
    s->autorelease();
    return s;
}

Spawn::~Spawn()
{
    for (FiniteTimeAction* a : m_actions)
        a->release();
}

void Spawn::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_finished.assign(m_actions.size(), false);
    for (FiniteTimeAction* a : m_actions)
        a->startWithTarget(target);
}

void Spawn::stop()
{
    // Before the first start m_finished is empty, so the size check keeps children that never ran
    // from being stopped.
    for (size_t i = 0; i < m_actions.size(); ++i)
        if (i < m_finished.size() && !m_finished[i])
            m_actions[i]->stop();
    m_finished.assign(m_actions.size(), true);
    ActionInterval::stop();
}

void Spawn::update(float t)
{
    const float now = t * m_duration;
    // The target is tested again before each child, so the loop ends if an earlier child's update
    // cleared it.
    for (size_t i = 0; i < m_actions.size() && m_target; ++i)
    {
        if (m_finished[i])
            continue;
        FiniteTimeAction* a = m_actions[i];
        // With children of 1 s and 2 s, t = 0.25 gives now = 0.5, so the first gets 0.5 and the
        // second 0.25. A child without duration completes at once, which also avoids dividing by
        // zero.
        float local = a->getDuration() > 0 ? std::min(1.0f, now / a->getDuration()) : 1.0f;
        // Rounding in the division could leave the longest child just short of 1, so the end is
        // forced here.
        if (t >= 1.0f)
            local = 1.0f;
        a->update(local);
        if (local >= 1.0f && m_target)
        {
            // Flagged before the child's stop, so a nested call to Spawn::stop does not stop it
            // twice.
            m_finished[i] = true;
            a->stop();
        }
    }
}

} // namespace engine
