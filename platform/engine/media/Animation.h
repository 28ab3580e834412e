#pragma once
// Frames shown one after another, each for delayPerUnit seconds.

#include "engine/base/Object.h"

#include <vector>

namespace engine {

class SpriteFrame;

class Animation : public Object
{
public:
    // Null frames are skipped.
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit);
    ~Animation() override;

    const std::vector<SpriteFrame*>& getFrames() const { return m_frames; }
    float getDelayPerUnit() const { return m_delay; }
    float getDuration() const { return m_delay * static_cast<float>(m_frames.size()); }
    // Off by default: the animation ends on its last frame.
    void setRestoreOriginalFrame(bool restore) { m_restore = restore; }
    bool getRestoreOriginalFrame() const { return m_restore; }

private:
    std::vector<SpriteFrame*> m_frames;
    float m_delay = 0;
    bool m_restore = false;
};

} // namespace engine
