#pragma once
// Plays an animation on a sprite: frame i shows during [i*delay, (i+1)*delay); at the end
// the last frame stays (or the original comes back when the animation asks for it).

#include "engine/actions/ActionInterval.h"

namespace engine {

class Animation;
class SpriteFrame;

class Animate : public ActionInterval
{
public:
    // Null for a null or empty animation.
    static Animate* create(Animation* animation);
    ~Animate() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Animation* getAnimation() const { return m_animation; }
    // Index of the frame shown last, or -1.
    int getCurrentFrameIndex() const { return m_index; }

private:
    Animation* m_animation = nullptr;
    SpriteFrame* m_original = nullptr;
    int m_index = -1;
};

} // namespace engine
