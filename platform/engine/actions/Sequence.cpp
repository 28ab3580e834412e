/*
 * Lays actions end to end on one timeline: createWithArray stores each start as the sum of the
 * durations before it. update turns its fraction into a time on that line and runs what the time
 * has reached, starting each action and stopping it before the next begins. m_current and
 * m_currentStarted keep the position between frames.
 */
#include "engine/actions/Sequence.h"

#include <cstdarg>

namespace engine {

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions)
{
    return createWithArray(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(FiniteTimeAction* first, ...)
{
    va_list ap;
    va_start(ap, first);
    const std::vector<FiniteTimeAction*> list = listOf(first, ap);
    va_end(ap);
    return createWithArray(list);
}

Sequence* Sequence::createWithArray(const std::vector<FiniteTimeAction*>& actions)
{
    auto* s = new Sequence();
    double total = 0;
    for (FiniteTimeAction* a : actions)
    {
        if (!a)
            continue;
        a->retain();
        s->m_actions.push_back(a);
        // Durations 1, 0 and 2 give starts 0, 1 and 1, and a total of 3.
        s->m_starts.push_back(total);
        total += a->getDuration();
    }
    // An empty list gives duration 0, so it is done after its first step.
    s->initWithDuration(static_cast<float>(total));
    s->autorelease();
    return s;
}

Sequence::~Sequence()
{
    for (FiniteTimeAction* a : m_actions)
        a->release();
}

void Sequence::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_current = 0;
    m_currentStarted = false;
}

void Sequence::stop()
{
    if (m_currentStarted && m_current < m_actions.size())
        m_actions[m_current]->stop();
    m_currentStarted = false;
    ActionInterval::stop();
}

void Sequence::update(float t)
{
    Node* target = m_target;
    const double now = t >= 1.0f ? m_duration : static_cast<double>(t) * m_duration;
    while (m_target && m_current < m_actions.size())
    {
        FiniteTimeAction* a = m_actions[m_current];
        const double start = m_starts[m_current];
        const double end = start + a->getDuration();
        if (!m_currentStarted)
        {
            if (now + 1e-6 < start)
                return;
            a->startWithTarget(target);
            m_currentStarted = true;
        }
        // At t = 1 the rest runs to its end, so rounding can't drop a final callback.
        if (t >= 1.0f || now + 1e-6 >= end)
        {
            a->update(1.0f);
            if (!m_target)
                return; // stopped by its own callback
            a->stop();
            m_currentStarted = false;
            ++m_current;
            continue;
        }
        // With start 1, duration 2 and now = 2, the action gets 0.5.
        a->update(a->getDuration() > 0 ? static_cast<float>((now - start) / a->getDuration()) : 1.0f);
        return;
    }
}

} // namespace engine
