#pragma once
// Scales the target to a uniform or a separate x/y scale.

#include "engine/actions/ActionInterval.h"

namespace engine {

class ScaleTo : public ActionInterval
{
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float m_endX = 1, m_endY = 1;
    float m_startX = 1, m_startY = 1;
};

} // namespace engine
