#pragma once
#include <string>

#include "QVTemplate/ui/base/TNodeBindable.h"
#include "engine/layout/ControlButtonLoader.h"
#include "engine/ui/ControlButton.h"

namespace engine {
class Label;
class Scale9Sprite;
} // namespace engine

namespace QVTemplate { namespace ui {

// A control button with the common nine-slice backgrounds: a text button (200 x 60, an Arial
// title) or a sprite button (86 x 85). Layout files set every property through the engine's
// control-button loader.
class CButton : public engine::ControlButton, public TNodeBindable<CButton, engine::ControlButtonLoader>
{
public:
    enum EButtonType
    {
        eBUTTON_TYPE_DEFAULT = 1,
    };

    static const engine::Size kTextButtonSize;
    static const engine::Size kSpriteButtonSize;

    static CButton* MakeTextButton(const std::string& text, float fontSize, engine::Object* target,
                                   engine::ControlHandler handler);
    static CButton* MakeSpriteButton(EButtonType type, engine::Object* target, engine::ControlHandler handler);
    // "media/" + the common image folder + "/btn/no_word_btn/9_btn_10_normal.png" (or "_press.png").
    static std::string NormalImage();
    static std::string PressedImage();

    CButton();
    ~CButton() override;

    virtual bool InitTextButton(const std::string& text, float fontSize, engine::Object* target,
                                engine::ControlHandler handler);
    virtual bool InitSpriteButton(EButtonType type, engine::Object* target, engine::ControlHandler handler);

    engine::Scale9Sprite* GetNormalBackground() const { return m_pNormalBackground; }
    engine::Scale9Sprite* GetPressedBackground() const { return m_pPressedBackground; }
    engine::Label* GetTitle() const { return m_pTitleLabel; }

private:
    void SetBackgrounds(bool withInsets, const engine::Size& size);
    void AddTarget(engine::Object* target, engine::ControlHandler handler);

    engine::Scale9Sprite* m_pNormalBackground;  // one reference each
    engine::Scale9Sprite* m_pPressedBackground;
    engine::Label* m_pTitleLabel; // a child, and one reference while pointed to
};

}} // namespace QVTemplate::ui
