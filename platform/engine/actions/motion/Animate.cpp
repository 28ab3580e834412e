/*
 * Turns progress into a frame index and puts that frame on a sprite; other kinds of target are
 * ignored. startWithTarget keeps a reference to the frame on display, and stop puts it back when
 * the animation asks for that.
 */
#include "engine/actions/motion/Animate.h"

#include "engine/media/Animation.h"
#include "engine/nodes/Sprite.h"
#include "engine/media/SpriteFrame.h"

#include <algorithm>

namespace engine {

Animate* Animate::create(Animation* animation)
{
    if (!animation || animation->getFrames().empty())
        return nullptr;
    auto* a = new Animate();
    a->initWithDuration(animation->getDuration());
    animation->retain();
    a->m_animation = animation;
    a->autorelease();
    return a;
}

Animate::~Animate()
{
    if (m_animation)
        m_animation->release();
    if (m_original)
        m_original->release();
}

void Animate::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // -1 matches no frame, so the first update sets one even when it is frame 0.
    m_index = -1;
    // A second start would otherwise leak the reference kept by the previous run.
    if (m_original)
        m_original->release();
    m_original = nullptr;
    if (auto* s = dynamic_cast<Sprite*>(target))
    {
        m_original = s->displayFrame();
        if (m_original)
            m_original->retain();
    }
}

void Animate::stop()
{
    // The restore needs m_target, so it runs before the base class's stop.
    if (m_animation->getRestoreOriginalFrame() && m_original)
        if (auto* s = dynamic_cast<Sprite*>(m_target))
            s->setDisplayFrame(m_original);
    ActionInterval::stop();
}

void Animate::update(float t)
{
    auto* sprite = dynamic_cast<Sprite*>(m_target);
    if (!sprite)
        return;
    const auto& frames = m_animation->getFrames();
    const int n = static_cast<int>(frames.size());
    // With 4 frames, t = 0.5 gives index 2. The small addend keeps a product such as 1.99999 from
    // truncating to 1, and min stops it from pushing the index past the last frame.
    int index = t >= 1.0f ? n - 1 : std::min(n - 1, static_cast<int>(t * n + 1e-4f));
    if (index != m_index)
    {
        m_index = index;
        sprite->setDisplayFrame(frames[static_cast<size_t>(index)]);
    }
}

} // namespace engine
