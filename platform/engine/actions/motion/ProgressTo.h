#pragma once
// Moves a progress timer's percentage from where it is to a value.

#include "engine/actions/ActionInterval.h"

namespace engine {

class ProgressTo : public ActionInterval
{
public:
    static ProgressTo* create(float duration, float percentage);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float m_from = 0;
    float m_to = 0;
};

} // namespace engine
