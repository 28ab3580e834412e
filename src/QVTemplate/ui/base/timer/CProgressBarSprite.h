#pragma once
#include "engine/nodes/Sprite.h"

#include <string>

namespace engine { class ActionInterval; }

namespace QVTemplate { namespace ui {

// A sprite whose horizontal scale shows a percentage of a maximum width.
class CProgressBarSprite : public engine::Sprite
{
public:
    // Which edge stays put when the bar grows: 1 left, 2 right; 3 and 4 move the vertical anchor.
    enum EDirection
    {
        eDIRECTION_LEFT_TO_RIGHT = 1,
        eDIRECTION_RIGHT_TO_LEFT = 2,
        eDIRECTION_BOTTOM = 3,
        eDIRECTION_TOP = 4,
    };

    CProgressBarSprite();
    ~CProgressBarSprite() override;

    static CProgressBarSprite* create();
    static CProgressBarSprite* create(const std::string& file, float maxWidth);
    static CProgressBarSprite* create(const std::string& file, float maxWidth, int direction);

    using engine::Sprite::initWithFile;
    bool initWithFile(const std::string& file, float maxWidth, int direction);

    virtual void SetMaxWidth(const float& width);
    virtual const float& GetMaxWidth() const;
    virtual float& GetMaxWidth();
    virtual const float& GetPercentage() const;
    virtual float& GetPercentage();

    // Above 100 is drawn full but kept as given.
    void SetPercentage(float percentage);
    void SetPercentageWithTransition(float percentage, float seconds);
    // Stores the percentage now; the returned action scales the bar to it over the time.
    engine::ActionInterval* MakeAction(float percentage, float seconds);
    void SetDirection(int direction);

protected:
    // The horizontal scale that shows the percentage; false when the bar has no width yet.
    bool ScaleFor(float percentage, float& scaleX) const;

    float m_fMaxWidth;
    float m_fPercentage;
};

}} // namespace QVTemplate::ui
