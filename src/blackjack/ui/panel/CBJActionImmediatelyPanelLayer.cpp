/*
 * Reports a decision to the in-game view controller as soon as its button is pressed. Show has to
 * run first for each hand, because it stores the hand index that Report sends with the decision.
 * Until then the index is 0.
 */
#include "blackjack/ui/panel/CBJActionImmediatelyPanelLayer.h"

#include "blackjack/storage/EBJDecisionType.h"
#include "blackjack/ui/CBJInGameViewController.h"

namespace blackjack
{
namespace ui
{

const char* const CBJActionImmediatelyPanelLayer::kCCBPath = "ccb/BJInGame/BJActionImmediatelyPanelLayer.ccbi";

CBJActionImmediatelyPanelLayer::CBJActionImmediatelyPanelLayer()
    : CBJActionButtonsLayer("CBJActionImmediatelyPanelLayer"), m_iHandIndex(0)
{
}

CBJActionImmediatelyPanelLayer::~CBJActionImmediatelyPanelLayer() = default;

bool CBJActionImmediatelyPanelLayer::Init()
{
    // The layout is added only once the base layer is ready; a failed base Init ends here with no
    // buttons bound.
    if (!CBJActionButtonsLayer::Init())
        return false;
    AddCCBNode(kCCBPath);
    return true;
}

void CBJActionImmediatelyPanelLayer::Show(int mask, int hand)
{
    EnableButtons(mask);
    m_iHandIndex = hand;
}

// The controller is looked up at each press, and without one the press is dropped. The buttons
// stay as they are afterwards; turning them off takes another Show, for instance with mask 0.
void CBJActionImmediatelyPanelLayer::Report(int decision)
{
    CBJInGameViewControllerPtr controller = GetViewController();
    if (!controller.isNull())
        controller->OnAction(static_cast<storage::EBJDecisionType>(decision), m_iHandIndex);
}

void CBJActionImmediatelyPanelLayer::OnSplitButtonPressed(engine::Object* /*sender*/, unsigned int /*event*/)
{
    Report(storage::EBJDecisionType_Split);
}

void CBJActionImmediatelyPanelLayer::OnDoubleButtonPressed(engine::Object* /*sender*/, unsigned int /*event*/)
{
    Report(storage::EBJDecisionType_Double);
}

void CBJActionImmediatelyPanelLayer::OnHitButtonPressed(engine::Object* /*sender*/, unsigned int /*event*/)
{
    Report(storage::EBJDecisionType_Hit);
}

void CBJActionImmediatelyPanelLayer::OnStandButtonPressed(engine::Object* /*sender*/, unsigned int /*event*/)
{
    Report(storage::EBJDecisionType_Stand);
}

} // namespace ui
} // namespace blackjack
