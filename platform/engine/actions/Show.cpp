/*
 * Sets the target visible on every update, whatever the progress value; without a target it does
 * nothing.
 */
#include "engine/actions/Show.h"

#include "engine/nodes/Node.h"

namespace engine {

Show* Show::create()
{
    auto* a = new Show();
    a->autorelease();
    return a;
}

void Show::update(float)
{
    if (m_target)
        m_target->setVisible(true);
}

} // namespace engine
