/*
 * Turns a touch position along a track into a number, and the number back into a thumb position
 * and a progress width. Touches go through valueForLocation to setValue, which clamps, redraws
 * with needsLayout and then reports the change. The limit setters adjust the range first and
 * finish in setValue too, so the stored value is brought into the new range. The three sprites are
 * retained here besides being children.
 */
#include "engine/ui/ControlSlider.h"

#include "engine/nodes/Sprite.h"
#include "engine/media/Texture2D.h"
#include "engine/touch/Touch.h"

#include <algorithm>
#include <cstdio>

namespace engine {

ControlSlider* ControlSlider::create(const std::string& background, const std::string& progress,
                                     const std::string& thumb)
{
    return create(Sprite::create(background), Sprite::create(progress), Sprite::create(thumb));
}

ControlSlider* ControlSlider::create(Sprite* background, Sprite* progress, Sprite* thumb)
{
    auto* s = new ControlSlider();
    if (!s->initWithSprites(background, progress, thumb))
    {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

ControlSlider::~ControlSlider()
{
    for (Sprite* sprite : {m_background, m_progress, m_thumb})
        if (sprite)
            sprite->release();
}

bool ControlSlider::initWithSprites(Sprite* background, Sprite* progress, Sprite* thumb)
{
    // Missing pictures still make a working slider; they are just empty sprites.
    Control::init();
    Sprite* const old[] = {m_background, m_progress, m_thumb};
    // Held while pointed to, so a sprite taken out of the slider is never used after it is freed.
    m_background = background ? background : Sprite::create();
    m_progress = progress ? progress : Sprite::create();
    m_thumb = thumb ? thumb : Sprite::create();
    for (Sprite* sprite : {m_background, m_progress, m_thumb})
        sprite->retain();
    // The new sprites are retained first, so one that is passed in again survives this release.
    for (Sprite* sprite : old)
        if (sprite)
            sprite->release();
    setContentSize(m_background->getContentSize());
    const Size s = m_contentSize;
    m_background->setPosition(s.width / 2, s.height / 2);
    m_progress->setAnchorPoint(Point(0, 0.5f));
    m_progress->setPosition(0, s.height / 2);
    m_thumb->setPosition(0, s.height / 2);
    addChildDirect(m_background, 0, kInvalidTag);
    addChildDirect(m_progress, 1, kInvalidTag);
    addChildDirect(m_thumb, 2, kInvalidTag);
    // Set directly, not through the setters, so initialising sends no value-changed event.
    m_min = 0;
    m_max = 1;
    m_minAllowed = 0;
    m_maxAllowed = 1;
    m_value = 0;
    needsLayout();
    return true;
}

void ControlSlider::setValue(float value)
{
    m_value = std::min(m_max, std::max(m_min, value));
    needsLayout();
    // Sent even when the clamped value equals the old one, so a handler that calls setValue must
    // guard against recursion.
    sendActionsForControlEvents(kEventValueChanged);
}

void ControlSlider::setMinimumValue(float value)
{
    m_min = value;
    // Raising the minimum of a 0 to 1 slider to 5 moves the maximum to 6, and a value of 0 becomes
    // 5.
    if (m_min >= m_max)
        m_max = m_min + 1.0f;
    m_minAllowed = m_min;
    m_maxAllowed = m_max;
    setValue(m_value);
}

void ControlSlider::setMaximumValue(float value)
{
    m_max = value;
    if (m_max <= m_min)
        m_min = m_max - 1.0f;
    m_minAllowed = m_min;
    m_maxAllowed = m_max;
    setValue(m_value);
}

float ControlSlider::valueForLocation(const Point& world) const
{
    Point local = convertToNodeSpace(world);
    float w = m_contentSize.width;
    // On a track 200 wide with a range of 0 to 10, x = 50 gives 0.25 and so 2.5; points past
    // either end give the end values, and a track without width gives the minimum.
    float fraction = w > 0 ? std::min(1.0f, std::max(0.0f, local.x / w)) : 0.0f;
    float v = m_min + fraction * (m_max - m_min);
    return std::min(m_maxAllowed, std::max(m_minAllowed, v));
}

bool ControlSlider::isTouchInside(Touch* touch) const
{
    Point local = convertToNodeSpace(touch->getLocation());
    Rect area(0, 0, m_contentSize.width, m_contentSize.height);
    // The thumb may stick out of the track.
    Rect thumb = m_thumb->boundingBox();
    // The thumb's box is in the slider's own space, as the local point is, so one point serves
    // both tests.
    return area.containsPoint(local) || thumb.containsPoint(local);
}

bool ControlSlider::onTouchBegan(Touch* touch)
{
    if (!m_enabled || !isVisibleInTree() || !isTouchInside(touch))
        return false;
    // A slider marks a drag by the selected state, and the value jumps to the touch at once; the
    // base class's touch-down event is not sent.
    setSelected(true);
    setValue(valueForLocation(touch->getLocation()));
    return true;
}

void ControlSlider::onTouchMoved(Touch* touch)
{
    // No hit test: a drag that leaves the track goes on, held at the nearest end.
    setValue(valueForLocation(touch->getLocation()));
}

void ControlSlider::onTouchEnded(Touch*)
{
    setSelected(false);
}

void ControlSlider::needsLayout()
{
    if (!m_thumb)
        return;
    float range = m_max - m_min;
    float fraction = range > 0 ? (m_value - m_min) / range : 0.0f;
    // Only x moves: a vertical offset given to the thumb is kept.
    m_thumb->setPositionX(fraction * m_contentSize.width);
    if (Texture2D* t = m_progress->getTexture())
    {
        // The texture is cropped, not stretched: a fraction of 0.25 on a texture 180 pixels wide
        // shows 45.
        Rect r = m_progress->getTextureRect();
        r.size.width = fraction * float(t->getPixelsWide());
        m_progress->setTextureRect(r);
    }
}

std::string ControlSlider::getDumpText() const
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g [%g, %g]", m_value, m_min, m_max);
    return buf;
}

} // namespace engine
