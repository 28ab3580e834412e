#pragma once
#include "blackjack/ui/animation/CBJAnimation.h"

namespace engine
{
class Array;
}

namespace blackjack
{
namespace ui
{

// Steps that play together (one gift flying to several seats): every member runs in order
// within the group's own turn; the group lasts as long as its longest member.
class CBJAnimationGroup : public CBJAnimation
{
public:
    CBJAnimationGroup();
    explicit CBJAnimationGroup(engine::Array* animations);
    ~CBJAnimationGroup() override;

    void AddAnimation(CBJAnimation* animation);
    void UpdateMaxDuration();
    // What the last member answered; false for no members.
    bool Run(CBJAnimationQueue* queue) override;

private:
    engine::Array* m_pAnimations;
};

} // namespace ui
} // namespace blackjack
