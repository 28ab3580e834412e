/*
 * Builds an animation that holds one reference to each listed frame until it is destroyed.
 */
#include "engine/media/Animation.h"

#include "engine/media/SpriteFrame.h"

namespace engine {

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit)
{
    auto* a = new Animation();
    for (SpriteFrame* f : frames)
        if (f)
        {
            f->retain();
            a->m_frames.push_back(f);
        }
    // A negative delay becomes 0, so getDuration() cannot be negative.
    a->m_delay = delayPerUnit > 0 ? delayPerUnit : 0;
    a->autorelease();
    return a;
}

Animation::~Animation()
{
    for (SpriteFrame* f : m_frames)
        f->release();
}

} // namespace engine
