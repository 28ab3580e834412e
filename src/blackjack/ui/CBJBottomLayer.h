#pragma once
#include "blackjack/ui/widget/CBJBaseLayer.h"

namespace QVTemplate
{
namespace ui
{
class CLabel;
}
} // namespace QVTemplate

namespace blackjack
{
namespace ui
{

class CBJActionImmediatelyPanelLayer;
class CBJActionPanelLayer;
class CBJSetBetPanelLayer;

// The table's bottom bar: the bet panel, the pre-select panel (marking the next decision while
// other seats act) and the immediate panel (acting on the user's turn), at most one shown.
// An action panel asked for while the bet panel is up slides in once the bet panel goes.
class CBJBottomLayer : public CBJBaseLayer
{
public:
    enum ELayerType
    {
        ELayerType_Bet = 0,
        ELayerType_PreSelect = 1,
        ELayerType_Immediate = 2,
        ELayerType_None = 3
    };

    // The immediate panel's place before its first slide.
    static constexpr float kImmediatePanelY = -105.0f;

    CBJBottomLayer();
    ~CBJBottomLayer() override;

    // Initialised (the bet panel writes its amounts to the label) and autoreleased; null when
    // initialisation fails.
    static CBJBottomLayer* MakeLayerWithData(QVTemplate::ui::CLabel* changeBetLabel);
    virtual bool InitWithData(QVTemplate::ui::CLabel* changeBetLabel);
    bool Init() override;

    // checkBoxForm: the pre-select panel, else the immediate one.
    virtual void ShowActionPanel(int buttonMask, int hand, bool checkBoxForm);
    virtual void HidePanel(bool animated);
    virtual void ShowBetPanel();
    virtual void HideBetPanel();
    virtual void UpdateBetMaximumAmount();
    // The pre-selected decision (0 stand, 1 split, 2 hit, 3 double; 9 none), consumed by the read.
    virtual int GetSelectedValue();
    virtual void EnterState(ELayerType type);
    virtual void ExitState(bool animated);

    ELayerType GetCurrentState() const { return m_eCurrentState; }
    ELayerType GetNextState() const { return m_eNextState; }
    int GetButtonMask() const { return m_iButtonMask; }
    int GetHandIndex() const { return m_iHandIndex; }
    CBJActionImmediatelyPanelLayer* GetImmediatePanel() const { return m_pImmediatePanel; }
    CBJActionPanelLayer* GetPreSelectPanel() const { return m_pPreSelectPanel; }
    CBJSetBetPanelLayer* GetBetPanel() const { return m_pBetPanel; }

private:
    CBJBaseLayer* PanelOf(ELayerType type) const;
    void ShowBothActionPanels(int mask, int hand);
    // The bet panel slides at once, outside the queue; an action panel's slide is queued.
    void Slide(ELayerType type, bool show);

    CBJActionImmediatelyPanelLayer* m_pImmediatePanel; // children
    CBJActionPanelLayer* m_pPreSelectPanel;
    CBJSetBetPanelLayer* m_pBetPanel;
    ELayerType m_eCurrentState;
    ELayerType m_eNextState;
    int m_iButtonMask;
    int m_iHandIndex;
};

} // namespace ui
} // namespace blackjack
