#pragma once
// Turns the target clockwise by an angle in degrees.

#include "engine/actions/ActionInterval.h"

namespace engine {

class RotateBy : public ActionInterval
{
public:
    static RotateBy* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float m_angle = 0;
    float m_start = 0;
};

} // namespace engine
