#pragma once
// An action with a known duration in seconds (0 for instant ones).

#include "engine/actions/Action.h"

#include <cstdarg>
#include <vector>

namespace engine {

class FiniteTimeAction : public Action
{
public:
    float getDuration() const { return m_duration; }
    void setDuration(float d) { m_duration = d; }

protected:
    // The actions of a null-terminated argument list (the variadic creates of action lists).
    static std::vector<FiniteTimeAction*> listOf(FiniteTimeAction* first, va_list rest)
    {
        std::vector<FiniteTimeAction*> list;
        for (FiniteTimeAction* a = first; a; a = va_arg(rest, FiniteTimeAction*))
            list.push_back(a);
        return list;
    }

    float m_duration = 0;
};

} // namespace engine
