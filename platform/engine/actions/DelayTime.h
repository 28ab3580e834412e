#pragma once
// Waits; nothing changes.

#include "engine/actions/ActionInterval.h"

namespace engine {

class DelayTime : public ActionInterval
{
public:
    static DelayTime* create(float duration);
    void update(float) override {}
};

} // namespace engine
