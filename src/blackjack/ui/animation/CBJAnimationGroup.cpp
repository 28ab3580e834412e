/*
 * Plays several steps as one queue entry. Since the group, not the member, is the queue's front
 * entry during Run, whatever the members push becomes a child of the group and follows after all
 * of them.
 */
#include "blackjack/ui/animation/CBJAnimationGroup.h"

#include "engine/base/Array.h"

#include <algorithm>

namespace blackjack
{
namespace ui
{

CBJAnimationGroup::CBJAnimationGroup() : m_pAnimations(engine::Array::create())
{
    // This reference is the group's own and is paired with the release in the destructor.
    m_pAnimations->retain();
}

CBJAnimationGroup::CBJAnimationGroup(engine::Array* animations)
    : m_pAnimations(animations ? animations : engine::Array::create())
{
    m_pAnimations->retain();
    UpdateMaxDuration();
}

CBJAnimationGroup::~CBJAnimationGroup()
{
    m_pAnimations->release();
}

void CBJAnimationGroup::AddAnimation(CBJAnimation* animation)
{
    if (!animation)
        return;
    m_pAnimations->addObject(animation);
    // This only ever raises the duration. If a member of 1.2 seconds is later shortened to 0.3,
    // the group stays at 1.2 until UpdateMaxDuration is called.
    if (animation->GetDuration() > GetDuration())
        SetDuration(animation->GetDuration());
}

void CBJAnimationGroup::UpdateMaxDuration()
{
    float longest = 0.0f;
    for (engine::Object* o : m_pAnimations->data())
        if (CBJAnimation* a = dynamic_cast<CBJAnimation*>(o))
            longest = std::max(longest, a->GetDuration());
    SetDuration(longest);
}

bool CBJAnimationGroup::Run(CBJAnimationQueue* queue)
{
    bool last = false;
    // Held apart from the array: a member may change the group while it runs.
    CBJAnimationList members;
    for (engine::Object* o : m_pAnimations->data())
        if (CBJAnimation* a = dynamic_cast<CBJAnimation*>(o))
            members.emplace_back(a);
    // Each answer overwrites the one before: true followed by false gives false, and the queue
    // goes on at once whatever the group's duration.
    for (const TBJRefCountPtr<CBJAnimation>& a : members)
        last = a->Run(queue);
    return last;
}

} // namespace ui
} // namespace blackjack
