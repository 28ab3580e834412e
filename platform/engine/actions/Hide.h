#pragma once
// Instantly makes the target invisible.

#include "engine/actions/ActionInstant.h"

namespace engine {

class Hide : public ActionInstant
{
public:
    static Hide* create();
    void update(float t) override;
};

} // namespace engine
