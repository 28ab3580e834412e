#pragma once
// Fades the target from transparent to opaque.

#include "engine/actions/ActionInterval.h"

namespace engine {

class FadeIn : public ActionInterval
{
public:
    static FadeIn* create(float duration);
    void update(float t) override;
};

} // namespace engine
