#pragma once
// Fades the target from its opacity when started to a given one.

#include "engine/actions/ActionInterval.h"

#include <cstdint>

namespace engine {

class FadeTo : public ActionInterval
{
public:
    static FadeTo* create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    uint8_t m_from = 255;
    uint8_t m_to = 255;
};

} // namespace engine
