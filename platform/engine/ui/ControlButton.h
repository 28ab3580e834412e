/*
 * Declares a button that redraws itself from stored values rather than from direct changes to its
 * label. A value set for a state waits in its map until getState reports that state, and
 * needsLayout then applies it. Text or colour set straight on the label from getTitleLabel is
 * overwritten at the next layout, so such changes belong in the setters.
 */
#pragma once
// A button control: a title per state (a label shows the current one, falling back to the
// normal state's), a nine-slice background per state, a preferred size, and an optional
// zoom while pressed.

#include "engine/ui/Control.h"

#include <map>
#include <string>

namespace engine {

class Label;
class Scale9Sprite;

class ControlButton : public Control
{
public:
    static ControlButton* create();
    static ControlButton* create(const std::string& title, const std::string& font, float size);
    static ControlButton* create(Scale9Sprite* background);
    static ControlButton* create(Label* title, Scale9Sprite* background);
    ~ControlButton() override;
    bool init() override;
    // init and the create overloads lead here; it may run again to swap the label.
    virtual bool initWithLabelAndBackgroundSprite(Label* title, Scale9Sprite* background);

    virtual void setTitleForState(const std::string& title, unsigned state);
    std::string getTitleForState(unsigned state) const;
    std::string getCurrentTitle() const { return getTitleForState(getState()); }
    virtual void setTitleColorForState(const Color3B& color, unsigned state);
    Color3B getTitleColorForState(unsigned state) const;
    virtual void setTitleTTFForState(const std::string& font, unsigned state);
    virtual void setTitleTTFSizeForState(float size, unsigned state);
    Label* getTitleLabel() const { return m_label; }
    virtual void setBackgroundSpriteForState(Scale9Sprite* sprite, unsigned state);
    Scale9Sprite* getBackgroundSpriteForState(unsigned state) const;
    Scale9Sprite* getBackgroundSprite() const { return m_background; }

    virtual void setPreferredSize(const Size& size);
    const Size& getPreferredSize() const { return m_preferredSize; }
    void setZoomOnTouchDown(bool zoom) { m_zoomOnTouchDown = zoom; }
    bool getZoomOnTouchDown() const { return m_zoomOnTouchDown; }
    void setMargins(float horizontal, float vertical);

    void setHighlighted(bool highlighted) override;
    std::string getDumpText() const override { return getCurrentTitle(); }

protected:
    void needsLayout() override;
    Label* m_label = nullptr;
    // Points at a sprite held in m_backgrounds and keeps no reference of its own; null when
    // neither the state nor normal has one.
    Scale9Sprite* m_background = nullptr;
    std::map<unsigned, std::string> m_titles;
    std::map<unsigned, Color3B> m_titleColors;
    // Each sprite is retained once per entry.
    std::map<unsigned, Scale9Sprite*> m_backgrounds;
    // The button takes this size only when both sides are positive; otherwise needsLayout fits it
    // to the content.
    Size m_preferredSize;
    bool m_zoomOnTouchDown = true;
    // Added on both sides of the text, and only when the size is fitted.
    float m_marginH = 12;
    float m_marginV = 2;
    bool m_inLayout = false;
};

} // namespace engine
