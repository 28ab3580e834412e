#pragma once
#include "blackjack/ui/panel/CBJActionButtonsLayer.h"

namespace blackjack
{
namespace ui
{

// The panel of the user's own turn: a press reports its decision for the hand at once.
class CBJActionImmediatelyPanelLayer : public CBJActionButtonsLayer
{
public:
    static const char* const kCCBPath;

    CBJActionImmediatelyPanelLayer();
    ~CBJActionImmediatelyPanelLayer() override;

    bool Init() override;
    void OnSplitButtonPressed(engine::Object* sender, unsigned int event) override;
    void OnDoubleButtonPressed(engine::Object* sender, unsigned int event) override;
    void OnHitButtonPressed(engine::Object* sender, unsigned int event) override;
    void OnStandButtonPressed(engine::Object* sender, unsigned int event) override;

    // Enables the buttons of the mask (1 split, 2 double, 4 stand, 8 hit) for that hand;
    // visibility is the bottom bar's business.
    void Show(int mask, int hand);

    int GetHandIndex() const { return m_iHandIndex; }

private:
    void Report(int decision);

    int m_iHandIndex;
};

} // namespace ui
} // namespace blackjack
