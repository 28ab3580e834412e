/*
 * Builds a node around one sprite, keeps a reference to that sprite, takes its content size and
 * stores a clamped percentage. The dump text is the percentage alone.
 */
#include "engine/nodes/ProgressTimer.h"

#include "engine/nodes/Sprite.h"

#include <algorithm>
#include <cstdio>

namespace engine {

ProgressTimer* ProgressTimer::create(Sprite* sprite)
{
    auto* p = new ProgressTimer();
    if (!p->initWithSprite(sprite))
    {
        delete p;
        return nullptr;
    }
    p->autorelease();
    return p;
}

ProgressTimer::~ProgressTimer()
{
    if (m_sprite)
        m_sprite->release();
}

bool ProgressTimer::initWithSprite(Sprite* sprite)
{
    if (!init())
        return false;
    m_anchor = Point(0.5f, 0.5f);
    setSprite(sprite);
    return true;
}

// Retaining the new sprite before releasing the old one lets the same sprite be set again without
// its count reaching zero in between. Null drops the sprite and resets the content size.
void ProgressTimer::setSprite(Sprite* sprite)
{
    if (sprite)
        sprite->retain();
    if (m_sprite)
        m_sprite->release();
    m_sprite = sprite;
    setContentSize(sprite ? sprite->getContentSize() : Size());
}

// Values outside the range are pulled to its ends: 130 becomes 100 and -5 becomes 0.
void ProgressTimer::setPercentage(float percentage)
{
    m_percentage = std::min(100.0f, std::max(0.0f, percentage));
}

std::string ProgressTimer::getDumpText() const
{
    char buf[32];
    // %g drops trailing zeros, so 50 prints as "50%" and 37.5 as "37.5%".
    std::snprintf(buf, sizeof buf, "%g%%", m_percentage);
    return buf;
}

} // namespace engine
