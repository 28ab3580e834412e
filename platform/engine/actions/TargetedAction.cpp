/*
 * Passes start, progress and stop to an inner action bound to a fixed node, while the runner is
 * just this wrapper's own target. The node and the action are both retained from create until the
 * destructor.
 */
#include "engine/actions/TargetedAction.h"

#include "engine/nodes/Node.h"

namespace engine {

TargetedAction* TargetedAction::create(Node* target, FiniteTimeAction* action)
{
    // Refusing null here lets the start, stop and update methods use m_action unchecked.
    if (!target || !action)
        return nullptr;
    auto* a = new TargetedAction();
    a->initWithDuration(action->getDuration());
    target->retain();
    action->retain();
    a->m_forced = target;
    a->m_action = action;
    a->autorelease();
    return a;
}

TargetedAction::~TargetedAction()
{
    if (m_action)
        m_action->release();
    if (m_forced)
        m_forced->release();
}

void TargetedAction::startWithTarget(Node* runner)
{
    ActionInterval::startWithTarget(runner);
    m_action->startWithTarget(m_forced);
}

void TargetedAction::stop()
{
    m_action->stop();
    ActionInterval::stop();
}

void TargetedAction::update(float t)
{
    m_action->update(t);
}

} // namespace engine
