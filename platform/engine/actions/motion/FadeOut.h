#pragma once
// Fades the target from opaque to transparent.

#include "engine/actions/ActionInterval.h"

namespace engine {

class FadeOut : public ActionInterval
{
public:
    static FadeOut* create(float duration);
    void update(float t) override;
};

} // namespace engine
