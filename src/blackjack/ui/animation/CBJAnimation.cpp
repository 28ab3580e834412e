/*
 * Keeps what the queue needs to know about a step, namely its duration, its children flag and its
 * list of children, and starts engine actions for steps. Children collect through
 * AddPendingAnimation while the step runs; the queue reads them back with GetPendingQueue after
 * the run. The result of either RunAnimation has the same meaning as that of Run, so a step can
 * return it directly.
 */
#include "blackjack/ui/animation/CBJAnimation.h"

#include "engine/actions/FiniteTimeAction.h"
#include "engine/base/Array.h"
#include "engine/nodes/Node.h"

namespace blackjack
{
namespace ui
{

namespace
{
// The cast gives null both for a null object and for an action without an end, so callers need one
// check for both.
engine::FiniteTimeAction* TimedAction(engine::Object* object)
{
    return dynamic_cast<engine::FiniteTimeAction*>(object);
}
} // namespace

CBJAnimation::CBJAnimation() : m_fDuration(0.0f), m_bEnableChildrenAnimation(true) {}

CBJAnimation::~CBJAnimation() = default;

void CBJAnimation::SetDuration(const float& duration)
{
    m_fDuration = duration;
}

float CBJAnimation::GetDuration() const
{
    return m_fDuration;
}

float CBJAnimation::GetDuration()
{
    return m_fDuration;
}

CBJAnimationList CBJAnimation::GetPendingQueue() const
{
    return m_vecPending;
}

CBJAnimationList CBJAnimation::GetPendingQueue()
{
    return m_vecPending;
}

void CBJAnimation::SetIsEnableChildrenAnimation(const bool& enable)
{
    m_bEnableChildrenAnimation = enable;
}

bool CBJAnimation::GetIsEnableChildrenAnimation() const
{
    return m_bEnableChildrenAnimation;
}

bool CBJAnimation::GetIsEnableChildrenAnimation()
{
    return m_bEnableChildrenAnimation;
}

void CBJAnimation::AddPendingAnimation(CBJAnimation* animation)
{
    // The holder built in place retains the step, so it outlives the caller's own reference.
    if (animation)
        m_vecPending.emplace_back(animation);
}

bool CBJAnimation::RunAnimation(CBJAnimationQueue* /*queue*/, engine::Node* node, engine::Action* action)
{
    engine::FiniteTimeAction* timed = TimedAction(action);
    if (!node || !node->isRunning() || !timed)
        return false;
    node->runAction(timed);
    return true;
}

bool CBJAnimation::RunAnimation(CBJAnimationQueue* /*queue*/, engine::Array* nodes, engine::Array* actions)
{
    if (!nodes || !actions || nodes->count() == 0 || nodes->count() != actions->count())
        return false;
    engine::Node* first = dynamic_cast<engine::Node*>(nodes->objectAtIndex(0));
    if (!first || !first->isRunning())
        return false;
    for (size_t i = 0; i < nodes->count(); ++i)
    {
        engine::Node* node = dynamic_cast<engine::Node*>(nodes->objectAtIndex(i));
        engine::FiniteTimeAction* timed = TimedAction(actions->objectAtIndex(i));
        // A skipped pair does not change the result: of three pairs with an untimed second action,
        // nodes 0 and 2 start and the answer is still true.
        if (node && timed)
            node->runAction(timed);
    }
    return true;
}

} // namespace ui
} // namespace blackjack
