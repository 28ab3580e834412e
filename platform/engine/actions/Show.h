#pragma once
// Instantly makes the target visible.

#include "engine/actions/ActionInstant.h"

namespace engine {

class Show : public ActionInstant
{
public:
    static Show* create();
    void update(float t) override;
};

} // namespace engine
