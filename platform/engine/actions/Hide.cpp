/*
 * Builds an autoreleased instant action that hides its target, or does nothing when no target is
 * set.
 */
#include "engine/actions/Hide.h"

#include "engine/nodes/Node.h"

namespace engine {

Hide* Hide::create()
{
    auto* a = new Hide();
    a->autorelease();
    return a;
}

void Hide::update(float)
{
    if (m_target)
        m_target->setVisible(false);
}

} // namespace engine
