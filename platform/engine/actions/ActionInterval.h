#pragma once
// Runs over its duration: every step passes the elapsed fraction to update(). A duration
// of 0 lands on the end state (update(1)) on the first step.

#include "engine/actions/FiniteTimeAction.h"

namespace engine {

class ActionInterval : public FiniteTimeAction
{
public:
    bool initWithDuration(float duration);
    void startWithTarget(Node* target) override;
    bool isDone() const override;
    void step(float dt) override;
    float getElapsed() const { return m_elapsed; }

protected:
    float m_elapsed = 0;
    bool m_firstTick = true;
};

} // namespace engine
