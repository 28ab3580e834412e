#pragma once
#include "blackjack/ui/widget/CBJBaseLayer.h"

namespace engine
{
class MenuItemSprite;
}

namespace blackjack
{
namespace ui
{

// What both action panels share: the four decision buttons of their layout file, bound by name,
// their four callbacks, and the button mask that enables them (bit 1 split, 2 double, 4 stand,
// 8 hit; higher bits mean nothing).
class CBJActionButtonsLayer : public CBJBaseLayer
{
public:
    enum EButtonBit
    {
        EButtonBit_Split = 1,
        EButtonBit_Double = 2,
        EButtonBit_Stand = 4,
        EButtonBit_Hit = 8
    };

    ~CBJActionButtonsLayer() override;

    bool onAssignMember(engine::Object* target, const char* name, engine::Node* node) override;
    engine::MenuHandler onResolveMenuItemSelector(engine::Object* target, const char* name) override;

    virtual void OnSplitButtonPressed(engine::Object* sender, unsigned int event) = 0;
    virtual void OnDoubleButtonPressed(engine::Object* sender, unsigned int event) = 0;
    virtual void OnHitButtonPressed(engine::Object* sender, unsigned int event) = 0;
    virtual void OnStandButtonPressed(engine::Object* sender, unsigned int event) = 0;

    engine::MenuItemSprite* GetSplitButton() const { return m_pSplitButton; }
    engine::MenuItemSprite* GetDoubleButton() const { return m_pDoubleButton; }
    engine::MenuItemSprite* GetHitButton() const { return m_pHitButton; }
    engine::MenuItemSprite* GetStandButton() const { return m_pStandButton; }

protected:
    explicit CBJActionButtonsLayer(const std::string& name);
    // Every button off, then those of the mask on; visibility stays as it is.
    void EnableButtons(int mask);

    engine::MenuItemSprite* m_pSplitButton;
    engine::MenuItemSprite* m_pDoubleButton;
    engine::MenuItemSprite* m_pHitButton;
    engine::MenuItemSprite* m_pStandButton;
};

} // namespace ui
} // namespace blackjack
