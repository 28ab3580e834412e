#pragma once
#include "blackjack/ui/panel/CBJActionButtonsLayer.h"

#include <string>

namespace engine
{
class SpriteFrame;
} // namespace engine

namespace blackjack
{
namespace ui
{

// The pre-select panel, shown while other seats act: its buttons mark (or unmark) the decision
// to take when the user's turn comes, and report nothing. The marked button wears the pressed
// face.
class CBJActionPanelLayer : public CBJActionButtonsLayer
{
public:
    enum EType
    {
        EType_None = 0,
        EType_Split = 1,
        EType_Double = 2,
        EType_Hit = 3,
        EType_Stand = 4
    };

    static const char* const kCCBPath;
    static const char* const kNormalFaceFile;
    static const char* const kPressedFaceFile;

    CBJActionPanelLayer();
    ~CBJActionPanelLayer() override;

    bool Init() override;
    void OnSplitButtonPressed(engine::Object* sender, unsigned int event) override;
    void OnDoubleButtonPressed(engine::Object* sender, unsigned int event) override;
    void OnHitButtonPressed(engine::Object* sender, unsigned int event) override;
    void OnStandButtonPressed(engine::Object* sender, unsigned int event) override;

    // Enables the buttons of the mask (1 split, 2 double, 4 stand, 8 hit); the hand is not
    // used and the mark is kept.
    void Show(int mask, int hand);
    // The marked decision (0 stand, 1 split, 2 hit, 3 double), 9 when none; the mark stays.
    int GetSelectedValue() const;
    // Unmarks the marked button.
    void ResetAllValue();
    // Marks the button of the type, or unmarks it when it already is the marked one.
    void UpdateSelectedButton(EType type, engine::MenuItemSprite* button);
    // Gives the marked button its unpressed faces back; the selected type stays.
    void RollbackToNormalSprite();
    static std::string GetLabelString(EType type);

    EType GetSelectedType() const { return m_eSelectedType; }
    engine::SpriteFrame* GetNormalFrame() const { return m_pNormalFrame; }
    engine::SpriteFrame* GetPressedFrame() const { return m_pPressedFrame; }

private:
    engine::MenuItemSprite* ButtonOf(EType type) const;
    // New faces from the two frames, each with the type's caption centred in its colour.
    void Dress(engine::MenuItemSprite* button, EType type, engine::SpriteFrame* normalFace, bool normalTextBlack,
               engine::SpriteFrame* selectedFace);

    engine::SpriteFrame* m_pNormalFrame;
    engine::SpriteFrame* m_pPressedFrame;
    EType m_eSelectedType;
};

} // namespace ui
} // namespace blackjack
