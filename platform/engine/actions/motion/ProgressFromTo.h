#pragma once
// Moves a progress timer's percentage from one value to another.

#include "engine/actions/ActionInterval.h"

namespace engine {

class ProgressFromTo : public ActionInterval
{
public:
    static ProgressFromTo* create(float duration, float fromPercentage, float toPercentage);
    void update(float t) override;

private:
    float m_from = 0;
    float m_to = 0;
};

} // namespace engine
