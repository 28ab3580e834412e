#pragma once
// Runs an action a given number of times in a row.

#include "engine/actions/ActionInterval.h"

namespace engine {

class Repeat : public ActionInterval
{
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    ~Repeat() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    FiniteTimeAction* m_inner = nullptr;
    unsigned m_times = 1;
    unsigned m_done = 0;
    bool m_innerStarted = false;
};

} // namespace engine
