/*
 * Draws progress by stretching a sprite horizontally around its anchor point. SetPercentage
 * applies the scale at once, while the transition hands it to an action; both get it from
 * ScaleFor. The scale depends on the picture's width and the maximum width at the time of the
 * call, so set those first.
 */
#include "QVTemplate/ui/base/timer/CProgressBarSprite.h"

#include "engine/actions/motion/ScaleTo.h"

#include <algorithm>

namespace QVTemplate { namespace ui {

CProgressBarSprite::CProgressBarSprite() : m_fMaxWidth(60.0f), m_fPercentage(100.0f) {}

CProgressBarSprite::~CProgressBarSprite() {}

CProgressBarSprite* CProgressBarSprite::create()
{
    CProgressBarSprite* bar = new CProgressBarSprite();
    if (!bar->init())
    {
        delete bar;
        return nullptr;
    }
    bar->autorelease();
    return bar;
}

CProgressBarSprite* CProgressBarSprite::create(const std::string& file, float maxWidth)
{
    return create(file, maxWidth, eDIRECTION_LEFT_TO_RIGHT);
}

CProgressBarSprite* CProgressBarSprite::create(const std::string& file, float maxWidth, int direction)
{
    CProgressBarSprite* bar = new CProgressBarSprite();
    if (!bar->initWithFile(file, maxWidth, direction))
    {
        delete bar;
        return nullptr;
    }
    bar->autorelease();
    return bar;
}

bool CProgressBarSprite::initWithFile(const std::string& file, float maxWidth, int direction)
{
    if (!engine::Sprite::initWithFile(file))
        return false;
    m_fMaxWidth = maxWidth;
    // Only the stored value: no scale is applied until a percentage is set.
    m_fPercentage = 100.0f;
    SetDirection(direction);
    return true;
}

// Does not rescale the bar; the new width counts from the next percentage set.
void CProgressBarSprite::SetMaxWidth(const float& width) { m_fMaxWidth = width; }
const float& CProgressBarSprite::GetMaxWidth() const { return m_fMaxWidth; }
float& CProgressBarSprite::GetMaxWidth() { return m_fMaxWidth; }
const float& CProgressBarSprite::GetPercentage() const { return m_fPercentage; }
float& CProgressBarSprite::GetPercentage() { return m_fPercentage; }

// On false scaleX is left untouched, which MakeAction relies on.
bool CProgressBarSprite::ScaleFor(float percentage, float& scaleX) const
{
    const float width = getContentSize().width;
    // No picture yet: a scale divided by zero would be infinite and stick to the node.
    if (width <= 0.0f)
        return false;
    // A maximum of 60 on a picture 120 wide at 50 percent gives 60 / 120 * 0.5 = 0.25, drawn 30
    // wide. Only the upper end is limited.
    scaleX = m_fMaxWidth / width * std::min(percentage, 100.0f) / 100.0f;
    return true;
}

void CProgressBarSprite::SetPercentage(float percentage)
{
    m_fPercentage = percentage;
    float scaleX = 0.0f;
    if (ScaleFor(percentage, scaleX))
        setScaleX(scaleX);
}

void CProgressBarSprite::SetPercentageWithTransition(float percentage, float seconds)
{
    // Ends an earlier transition so that two do not scale the bar at once; other actions on the
    // bar stop too.
    stopAllActions();
    runAction(MakeAction(percentage, seconds));
}

engine::ActionInterval* CProgressBarSprite::MakeAction(float percentage, float seconds)
{
    m_fPercentage = percentage;
    // Starts from the current scale, so without a picture the action keeps the horizontal scale as
    // it is.
    float scaleX = getScaleX();
    ScaleFor(percentage, scaleX);
    return engine::ScaleTo::create(seconds, scaleX, 1.0f);
}

// Changes one axis of the anchor and keeps the other; an unknown value counts as left to right.
void CProgressBarSprite::SetDirection(int direction)
{
    engine::Point anchor = getAnchorPoint();
    switch (direction)
    {
    case eDIRECTION_RIGHT_TO_LEFT:
        anchor.x = 1.0f;
        break;
    case eDIRECTION_BOTTOM:
        anchor.y = 0.0f;
        break;
    case eDIRECTION_TOP:
        anchor.y = 1.0f;
        break;
    default:
        anchor.x = 0.0f;
        break;
    }
    setAnchorPoint(anchor);
}

}} // namespace QVTemplate::ui
