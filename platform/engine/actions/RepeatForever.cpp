/*
 * Steps an inner interval action and restarts it, at most once per frame, when it ends.
 */
#include "engine/actions/RepeatForever.h"

namespace engine {

RepeatForever* RepeatForever::create(ActionInterval* action)
{
    if (!action)
        return nullptr;
    auto* a = new RepeatForever();
    a->initWithDuration(action->getDuration());
    action->retain();
    a->m_inner = action;
    a->autorelease();
    return a;
}

RepeatForever::~RepeatForever()
{
    if (m_inner)
        m_inner->release();
}

void RepeatForever::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void RepeatForever::stop()
{
    m_inner->stop();
    ActionInterval::stop();
}

void RepeatForever::step(float dt)
{
    Node* target = m_target;
    m_inner->step(dt);
    // The inner step may have stopped this action; a restart would then revive the inner one.
    if (m_target && m_inner->isDone())
    {
        // Carry the overshoot into the next round so long runs keep their rhythm.
        float over = m_inner->getElapsed() - m_inner->getDuration();
        // The overshoot had to be read before this restart, which resets the elapsed time.
        m_inner->stop();
        m_inner->startWithTarget(target);
        // With duration 1 and 1.25 elapsed, the new round begins at 0.25.
        if (over > 0 && m_inner->getDuration() > 0)
            m_inner->step(over);
    }
}

} // namespace engine
