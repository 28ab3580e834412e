/*
 * Each step sets m_done before calling update(1), so isDone() is already true during the update; a
 * new start clears it.
 */
#include "engine/actions/ActionInstant.h"

namespace engine {

void ActionInstant::startWithTarget(Node* target)
{
    FiniteTimeAction::startWithTarget(target);
    m_done = false;
}

void ActionInstant::step(float)
{
    m_done = true;
    update(1.0f);
}

} // namespace engine
