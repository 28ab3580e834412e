/*
 * Runs the bottom bar as a small state machine over three child panels, with a current state, a
 * next state, and the last button mask and hand. ExitState and EnterState do the switching, and
 * the show and hide methods decide which state follows. An action panel requested under the bet
 * panel is remembered as the next state and brought up by HideBetPanel. Slides of action panels go
 * through the view controller's animation queue when there is one, while those of the bet panel
 * run at once.
 */
#include "blackjack/ui/CBJBottomLayer.h"

#include "QVTemplate/ui/base/Autoreleased.h"
#include "blackjack/ui/CBJInGameViewController.h"
#include "blackjack/ui/animation/visual/CBJAnimationShowPanel.h"
#include "blackjack/ui/panel/CBJActionImmediatelyPanelLayer.h"
#include "blackjack/ui/panel/CBJActionPanelLayer.h"
#include "blackjack/ui/panel/CBJSetBetPanelLayer.h"

namespace blackjack
{
namespace ui
{

CBJBottomLayer::CBJBottomLayer()
    : CBJBaseLayer("CBJBottomLayer"), m_pImmediatePanel(nullptr), m_pPreSelectPanel(nullptr), m_pBetPanel(nullptr),
      m_eCurrentState(ELayerType_None), m_eNextState(ELayerType_Bet), m_iButtonMask(0), m_iHandIndex(0)
{
}

CBJBottomLayer::~CBJBottomLayer() = default;

CBJBottomLayer* CBJBottomLayer::MakeLayerWithData(QVTemplate::ui::CLabel* changeBetLabel)
{
    CBJBottomLayer* layer = new CBJBottomLayer();
    return QVTemplate::ui::AutoreleasedIf(layer, layer->InitWithData(changeBetLabel));
}

bool CBJBottomLayer::InitWithData(QVTemplate::ui::CLabel* changeBetLabel)
{
    if (!Init())
        return false;
    if (m_pBetPanel)
        m_pBetPanel->SetChangeBetValue(changeBetLabel);
    return true;
}

// Goes on building the other panels after one fails, then returns true if all three exist. Until
// then a panel pointer can be null, which is why the methods below test it.
bool CBJBottomLayer::Init()
{
    if (!CBJBaseLayer::Init())
        return false;
    m_pImmediatePanel = MakeLayer<CBJActionImmediatelyPanelLayer>();
    if (m_pImmediatePanel)
    {
        m_pImmediatePanel->setPosition(engine::Point(0, kImmediatePanelY));
        addChild(m_pImmediatePanel);
    }
    m_pPreSelectPanel = MakeLayer<CBJActionPanelLayer>();
    if (m_pPreSelectPanel)
        addChild(m_pPreSelectPanel);
    m_pBetPanel = MakeLayer<CBJSetBetPanelLayer>();
    if (m_pBetPanel)
        addChild(m_pBetPanel);
    for (CBJBaseLayer* panel : {PanelOf(ELayerType_Immediate), PanelOf(ELayerType_PreSelect), PanelOf(ELayerType_Bet)})
        if (panel)
            panel->setVisible(false);
    ShowBothActionPanels(0, 0);
    return m_pImmediatePanel && m_pPreSelectPanel && m_pBetPanel;
}

CBJBaseLayer* CBJBottomLayer::PanelOf(ELayerType type) const
{
    switch (type)
    {
    case ELayerType_Bet:
        return m_pBetPanel;
    case ELayerType_PreSelect:
        return m_pPreSelectPanel;
    case ELayerType_Immediate:
        return m_pImmediatePanel;
    default:
        return nullptr;
    }
}

void CBJBottomLayer::ShowBothActionPanels(int mask, int hand)
{
    if (m_pImmediatePanel)
        m_pImmediatePanel->Show(mask, hand);
    if (m_pPreSelectPanel)
        m_pPreSelectPanel->Show(mask, hand);
}

void CBJBottomLayer::Slide(ELayerType type, bool show)
{
    // ELayerType_None has no panel, so an animated exit from it slides nothing.
    CBJBaseLayer* panel = PanelOf(type);
    if (!panel)
        return;
    CBJAnimationShowPanel* step = CBJAnimationShowPanel::Create(panel, show);
    if (type == ELayerType_Bet)
    {
        step->Run(nullptr);
        return;
    }
    CBJInGameViewControllerPtr controller = GetViewController();
    if (!controller.isNull())
    {
        controller->PushAnimation(step);
        return;
    }
    // No queue to play the slide: the panel goes straight to where the slide would end.
    if (show)
        panel->setPosition(engine::Point(0, 0));
    else
        panel->setVisible(false);
}

// Animated, it slides out the current panel; otherwise it hides all three at once. The old state
// becomes the next one, which callers overwrite or rely on: ShowBetPanel relies on it, so that
// HideBetPanel can bring back the action panel it covered.
void CBJBottomLayer::ExitState(bool animated)
{
    if (animated)
    {
        Slide(m_eCurrentState, false);
    }
    else
    {
        for (CBJBaseLayer* panel :
             {PanelOf(ELayerType_Immediate), PanelOf(ELayerType_PreSelect), PanelOf(ELayerType_Bet)})
            if (panel)
                panel->setVisible(false);
    }
    // Clears the panels but not m_iButtonMask and m_iHandIndex, from which EnterState fills them
    // again.
    ShowBothActionPanels(0, 0);
    m_eNextState = m_eCurrentState;
    m_eCurrentState = ELayerType_None;
}

void CBJBottomLayer::EnterState(ELayerType type)
{
    if (type == m_eCurrentState)
        return;
    m_eCurrentState = type;
    if (type == ELayerType_PreSelect || type == ELayerType_Immediate)
    {
        Slide(type, true);
        ShowBothActionPanels(m_iButtonMask, m_iHandIndex);
    }
    else if (type == ELayerType_Bet)
    {
        Slide(type, true);
    }
}

void CBJBottomLayer::ShowActionPanel(int buttonMask, int hand, bool checkBoxForm)
{
    const ELayerType wanted = checkBoxForm ? ELayerType_PreSelect : ELayerType_Immediate;
    if (m_eCurrentState == wanted)
        return;
    // The bet panel stays up and the request waits in m_eNextState. For example,
    // ShowActionPanel(5, 1, false) sets the next state to 2 and stores mask 5 and hand 1, which
    // EnterState shows when HideBetPanel runs.
    if (m_eCurrentState == ELayerType_Bet)
    {
        m_eNextState = wanted;
    }
    else
    {
        ExitState(false);
        EnterState(wanted);
    }
    m_iButtonMask = buttonMask;
    m_iHandIndex = hand;
    // EnterState above showed the previously stored mask and hand, so the new values must be
    // passed to the panels here.
    ShowBothActionPanels(buttonMask, hand);
}

void CBJBottomLayer::HidePanel(bool animated)
{
    if (m_eCurrentState == ELayerType_PreSelect || m_eCurrentState == ELayerType_Immediate)
        ExitState(animated);
    // Also cancels an action panel waiting behind the bet panel, which itself stays up.
    m_eNextState = ELayerType_None;
    if (m_pPreSelectPanel)
        m_pPreSelectPanel->ResetAllValue();
}

void CBJBottomLayer::ShowBetPanel()
{
    if (m_eCurrentState == ELayerType_Bet)
        return;
    ExitState(false);
    EnterState(ELayerType_Bet);
}

void CBJBottomLayer::HideBetPanel()
{
    if (m_eCurrentState != ELayerType_Bet)
        return;
    // Saved first, because ExitState overwrites m_eNextState with ELayerType_Bet.
    const ELayerType requested = m_eNextState;
    ExitState(true);
    EnterState(requested);
}

void CBJBottomLayer::UpdateBetMaximumAmount()
{
    if (m_pBetPanel)
        m_pBetPanel->UpdateMaximumBetValue();
}

int CBJBottomLayer::GetSelectedValue()
{
    if (!m_pPreSelectPanel)
        return 9;
    const int selected = m_pPreSelectPanel->GetSelectedValue();
    m_pPreSelectPanel->ResetAllValue();
    return selected;
}

} // namespace ui
} // namespace blackjack
