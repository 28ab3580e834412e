#pragma once
// Runs an action on another node than the one running it (e.g. the second half of a card
// flip scales the face sprite).

#include "engine/actions/ActionInterval.h"

namespace engine {

class TargetedAction : public ActionInterval
{
public:
    static TargetedAction* create(Node* target, FiniteTimeAction* action);
    ~TargetedAction() override;
    void startWithTarget(Node* runner) override;
    void stop() override;
    void update(float t) override;

private:
    Node* m_forced = nullptr;
    FiniteTimeAction* m_action = nullptr;
};

} // namespace engine
