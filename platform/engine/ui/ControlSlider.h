#pragma once
// A slider. Minimum, maximum and value are 32-bit floats. Every setter clamps the value
// into [minimum, maximum] and reports kEventValueChanged before it returns. A maximum not
// above the minimum moves the minimum to maximum - 1 (and a minimum not below the maximum
// moves the maximum to minimum + 1). The minimum and maximum setters also set the allowed
// range that dragging is limited to; its ends can be read back.

#include "engine/ui/Control.h"

#include <string>

namespace engine {

class Sprite;

class ControlSlider : public Control
{
public:
    static ControlSlider* create(const std::string& background, const std::string& progress,
                                 const std::string& thumb);
    static ControlSlider* create(Sprite* background, Sprite* progress, Sprite* thumb);
    ~ControlSlider() override;
    virtual bool initWithSprites(Sprite* background, Sprite* progress, Sprite* thumb);

    virtual void setValue(float value);
    float getValue() const { return m_value; }
    virtual void setMinimumValue(float value);
    float getMinimumValue() const { return m_min; }
    virtual void setMaximumValue(float value);
    float getMaximumValue() const { return m_max; }
    float getMinimumAllowedValue() const { return m_minAllowed; }
    float getMaximumAllowedValue() const { return m_maxAllowed; }

    Sprite* getBackgroundSprite() const { return m_background; }
    Sprite* getProgressSprite() const { return m_progress; }
    Sprite* getThumbSprite() const { return m_thumb; }

    // The value at a world point along the track, within the allowed range.
    float valueForLocation(const Point& world) const;

    bool isTouchInside(Touch* touch) const override;
    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    std::string getDumpText() const override;

protected:
    void needsLayout() override;
    Sprite* m_background = nullptr;
    Sprite* m_progress = nullptr;
    Sprite* m_thumb = nullptr;
    float m_value = 0;
    float m_min = 0;
    float m_max = 1;
    float m_minAllowed = 0;
    float m_maxAllowed = 1;
};

} // namespace engine
