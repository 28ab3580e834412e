#pragma once
// An action with a known duration in seconds (0 for instant ones).

#include "engine/Action.h"

namespace engine {

class FiniteTimeAction : public Action
{
public:
    float getDuration() const { return m_duration; }
    void setDuration(float d) { m_duration = d; }

protected:
    float m_duration = 0;
};

} // namespace engine
