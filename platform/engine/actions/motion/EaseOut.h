#pragma once
// Decelerating rate curve over an inner action: t -> t^(1/rate).

#include "engine/actions/ActionInterval.h"

namespace engine {

class EaseOut : public ActionInterval
{
public:
    static EaseOut* create(ActionInterval* action, float rate);
    ~EaseOut() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    ActionInterval* m_inner = nullptr;
    float m_rate = 1;
};

} // namespace engine
