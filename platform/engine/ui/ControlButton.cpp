/*
 * Keeps titles, title colours and backgrounds by state and shows the set that fits the current
 * one. The setters store a value and call needsLayout, which asks getState for the state, fills
 * the single label, shows at most one background and sizes everything. Control's state setters end
 * in the same call, so a press or a disable redraws the button too. The label and the backgrounds
 * are retained here as well as being children, and are released in the destructor or when
 * replaced.
 */
#include "engine/ui/ControlButton.h"

#include "engine/ui/Label.h"
#include "engine/nodes/Scale9Sprite.h"

#include <algorithm>

namespace engine {

ControlButton* ControlButton::create()
{
    auto* b = new ControlButton();
    b->init();
    b->autorelease();
    return b;
}

ControlButton* ControlButton::create(const std::string& title, const std::string& font, float size)
{
    auto* b = new ControlButton();
    b->initWithLabelAndBackgroundSprite(Label::create(title, font, size), Scale9Sprite::create());
    b->autorelease();
    return b;
}

ControlButton* ControlButton::create(Scale9Sprite* background)
{
    auto* b = new ControlButton();
    b->initWithLabelAndBackgroundSprite(Label::create("", Label::kDefaultFont, 30), background);
    b->autorelease();
    return b;
}

ControlButton* ControlButton::create(Label* title, Scale9Sprite* background)
{
    auto* b = new ControlButton();
    b->initWithLabelAndBackgroundSprite(title, background);
    b->autorelease();
    return b;
}

// m_background is not released: it only points at an entry of m_backgrounds.
ControlButton::~ControlButton()
{
    for (auto& e : m_backgrounds)
        e.second->release();
    if (m_label)
        m_label->release();
}

bool ControlButton::init()
{
    return initWithLabelAndBackgroundSprite(Label::create(), Scale9Sprite::create());
}

bool ControlButton::initWithLabelAndBackgroundSprite(Label* title, Scale9Sprite* background)
{
    Control::init();
    if (!title)
        title = Label::create();
    // Retained before the old label is released, so passing the current label again does not free
    // it.
    title->retain();
    if (m_label)
    {
        if (m_label->getParent() == this)
            removeChild(m_label, true);
        m_label->release();
    }
    m_label = title;
    if (m_label->getParent() != this)
        addChildDirect(m_label, 1, kInvalidTag);
    // needsLayout overwrites the label from these maps, so without this step the label's own text
    // and colour would be lost.
    m_titles[kStateNormal] = title->getString();
    m_titleColors[kStateNormal] = title->getColor();
    if (background)
        setBackgroundSpriteForState(background, kStateNormal);
    needsLayout();
    return true;
}

void ControlButton::setTitleForState(const std::string& title, unsigned state)
{
    // The state is an exact key, not a mask: a title stored under two combined states is never
    // shown, as getState returns one bit.
    m_titles[state] = title;
    needsLayout();
}

// A state given an empty title shows empty text; only a state with no entry falls back.
std::string ControlButton::getTitleForState(unsigned state) const
{
    auto it = m_titles.find(state);
    if (it != m_titles.end())
        return it->second;
    it = m_titles.find(kStateNormal);
    return it == m_titles.end() ? std::string() : it->second;
}

void ControlButton::setTitleColorForState(const Color3B& color, unsigned state)
{
    m_titleColors[state] = color;
    needsLayout();
}

Color3B ControlButton::getTitleColorForState(unsigned state) const
{
    auto it = m_titleColors.find(state);
    if (it != m_titleColors.end())
        return it->second;
    it = m_titleColors.find(kStateNormal);
    return it == m_titleColors.end() ? Color3B() : it->second;
}

void ControlButton::setTitleTTFForState(const std::string& font, unsigned)
{
    m_label->setFontName(font);
    needsLayout();
}

void ControlButton::setTitleTTFSizeForState(float size, unsigned)
{
    m_label->setFontSize(size);
    needsLayout();
}

void ControlButton::setBackgroundSpriteForState(Scale9Sprite* sprite, unsigned state)
{
    if (!sprite)
        return;
    // Same order as for the label: retaining first keeps a sprite alive when it is set again for
    // the same state.
    sprite->retain();
    auto it = m_backgrounds.find(state);
    if (it != m_backgrounds.end())
    {
        if (it->second->getParent() == this)
            removeChild(it->second, true);
        it->second->release();
    }
    m_backgrounds[state] = sprite;
    if (sprite->getParent())
        sprite->removeFromParentAndCleanup(true);
    addChildDirect(sprite, 0, kInvalidTag);
    if (m_preferredSize.width > 0)
        sprite->setPreferredSize(m_preferredSize);
    needsLayout();
}

// No fallback here, unlike the title getter: null means this exact state has no background, though
// needsLayout may show the normal one.
Scale9Sprite* ControlButton::getBackgroundSpriteForState(unsigned state) const
{
    auto it = m_backgrounds.find(state);
    return it == m_backgrounds.end() ? nullptr : it->second;
}

void ControlButton::setPreferredSize(const Size& size)
{
    m_preferredSize = size;
    for (auto& e : m_backgrounds)
        e.second->setPreferredSize(size);
    needsLayout();
}

void ControlButton::setMargins(float horizontal, float vertical)
{
    m_marginH = horizontal;
    m_marginV = vertical;
    needsLayout();
}

void ControlButton::setHighlighted(bool highlighted)
{
    Control::setHighlighted(highlighted);
    if (m_zoomOnTouchDown)
        setScale(highlighted ? 1.1f : 1.0f);
}

void ControlButton::needsLayout()
{
    // No label yet means initialisation has not got that far; m_inLayout stops a call made from
    // inside this method from starting it again.
    if (!m_label || m_inLayout)
        return;
    m_inLayout = true;
    unsigned state = getState();
    m_label->setString(getTitleForState(state));
    m_label->setColor(getTitleColorForState(state));
    auto it = m_backgrounds.find(state);
    if (it == m_backgrounds.end())
        it = m_backgrounds.find(kStateNormal);
    m_background = it == m_backgrounds.end() ? nullptr : it->second;
    for (auto& e : m_backgrounds)
        e.second->setVisible(e.second == m_background);

    Size size = m_preferredSize;
    // Unless both sides are positive, the size is fitted: text of 80 x 24 with margins 12 and 2
    // gives 104 x 28, and a background whose original size is 120 x 20 raises that to 120 x 28.
    if (size.width <= 0 || size.height <= 0)
    {
        Size text = m_label->getContentSize();
        size = Size(text.width + 2 * m_marginH, text.height + 2 * m_marginV);
        if (m_background)
        {
            size.width = std::max(size.width, m_background->getOriginalSize().width);
            size.height = std::max(size.height, m_background->getOriginalSize().height);
        }
    }
    setContentSize(size);
    m_label->setPosition(size.width / 2, size.height / 2);
    for (auto& e : m_backgrounds)
    {
        e.second->setContentSize(size);
        e.second->setPosition(size.width / 2, size.height / 2);
    }
    m_inLayout = false;
}

} // namespace engine
