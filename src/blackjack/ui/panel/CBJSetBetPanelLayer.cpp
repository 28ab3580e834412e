/*
 * Lets the user pick a bet with a slider or plus and minus, and sends it to the controller on set
 * bet. m_llCurrentAmount is the amount being picked, m_llConfirmedBet the last one set, to which
 * closing returns. Amounts are kept as whole chips, while the slider holds float copies and
 * reports each change back to OnSliderValueChanged. Init builds the slider, onEnter narrows the
 * range to the room's minimum bet, and UpdateMaximumBetValue then opens it up to the user's chips.
 */
#include "blackjack/ui/panel/CBJSetBetPanelLayer.h"

#include "QVTemplate/ui/base/label/CLabel.h"
#include "blackjack/storage/CBJGameInfo.h"
#include "blackjack/storage/CBJPlayer.h"
#include "blackjack/storage/CBJRoom.h"
#include "blackjack/ui/CBJBottomLayer.h"
#include "blackjack/ui/CBJInGameView.h"
#include "blackjack/ui/CBJInGameViewController.h"
#include "blackjack/ui/widget/TBJMenuHandlerTable.h"
#include "engine/base/Director.h"
#include "engine/layout/MemberAssigner.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Sprite.h"
#include "engine/touch/TouchDispatcher.h"
#include "engine/ui/ControlSlider.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

#include <algorithm>

namespace blackjack
{
namespace ui
{

const char* const CBJSetBetPanelLayer::kCCBPath = "ccb/BJInGame/BJSetBetPanelLayer.ccbi";
const char* const CBJSetBetPanelLayer::kSliderTrackFile = "media/BJInGame/4_in_game/bin_bg2_mid.png";
const char* const CBJSetBetPanelLayer::kSliderThumbFile = "media/BJInGame/4_in_game/bar_btn.png";

CBJSetBetPanelLayer::CBJSetBetPanelLayer()
    : CBJBaseLayer("CBJSetBetPanelLayer"), m_pPlusButton(nullptr), m_pReduceButton(nullptr),
      m_pSetBetButton(nullptr), m_pCloseButton(nullptr), m_pToolTip(nullptr), m_pSliderLayer(nullptr),
      m_pBetValue(nullptr), m_pChangeBetValue(nullptr), m_pSlider(nullptr), m_llMinBet(0), m_llCurrentAmount(0),
      m_llConfirmedBet(0), m_llMaximum(0), m_bSkipNextSliderChange(false)
{
}

// m_pSlider is not released here because no reference was taken for it; the slider layer holds it
// as its child.
CBJSetBetPanelLayer::~CBJSetBetPanelLayer()
{
    QV_RELEASE_MEMBER(m_pPlusButton);
    QV_RELEASE_MEMBER(m_pReduceButton);
    QV_RELEASE_MEMBER(m_pSetBetButton);
    QV_RELEASE_MEMBER(m_pCloseButton);
    QV_RELEASE_MEMBER(m_pToolTip);
    QV_RELEASE_MEMBER(m_pSliderLayer);
    QV_RELEASE_MEMBER(m_pBetValue);
    QV_RELEASE_MEMBER(m_pChangeBetValue);
}

bool CBJSetBetPanelLayer::Init()
{
    if (!CBJBaseLayer::Init())
        return false;
    AddCCBNode(kCCBPath);
    engine::ControlSlider* slider = engine::ControlSlider::create(kSliderTrackFile, kSliderTrackFile, kSliderThumbFile);
    // The slider layer is bound while AddCCBNode loads the layout, so this has to follow that
    // call. If the layer or the slider is missing, m_pSlider stays null and the buttons work on
    // the amounts alone.
    if (slider && m_pSliderLayer)
    {
        slider->addTargetWithActionForControlEvents(
            this, [this](engine::Object*, unsigned) { OnSliderValueChanged(); },
            engine::Control::kEventValueChanged);
        slider->setAnchorPoint(engine::Point(0, 0));
        // The slider keeps this offset whenever it moves the thumb.
        if (engine::Sprite* thumb = slider->getThumbSprite())
            thumb->setPositionY(thumb->getPositionY() - 5);
        m_pSliderLayer->addChild(slider);
        m_pSlider = slider;
    }
    ShowToolTip(false);
    return true;
}

long long CBJSetBetPanelLayer::Step() const
{
    return m_llMinBet > 0 ? m_llMinBet : 1;
}

long long CBJSetBetPanelLayer::AtLeastMinimum(long long amount) const
{
    return std::max(amount, m_llMinBet);
}

// The amount is rounded to float just as the top was, so the two still match for large stocks:
// 16,777,217 chips are held as 16,777,216, and that slider value counts as the top.
bool CBJSetBetPanelLayer::AtTop(long long amount) const
{
    return m_pSlider && static_cast<float>(amount) == m_pSlider->getMaximumAllowedValue();
}

void CBJSetBetPanelLayer::ShowToolTip(bool shown)
{
    if (m_pToolTip)
        m_pToolTip->setVisible(shown);
}

void CBJSetBetPanelLayer::onEnter()
{
    CBJBaseLayer::onEnter();
    CBJInGameViewControllerPtr controller = GetViewController();
    storage::CBJGameInfoPtr game = controller.isNull() ? storage::CBJGameInfoPtr() : controller->GetGameInfo();
    Poco::AutoPtr<storage::CBJRoom> room = game.isNull() ? Poco::AutoPtr<storage::CBJRoom>() : game->GetRoom();
    if (!room.isNull() && m_pSlider)
    {
        const long long minBet = room->GetMinBet();
        // Both limits are set before the slider is touched, because its change events run
        // OnSliderValueChanged, which clamps to them.
        m_llMinBet = minBet;
        m_llMaximum = minBet;
        // Each setter reports a change: the tooltip shows and the label reads the minimum.
        m_pSlider->setMinimumValue(static_cast<float>(minBet));
        m_pSlider->setMaximumValue(static_cast<float>(minBet));
        m_pSlider->setValue(static_cast<float>(minBet));
        // Set after the slider calls, so that both amounts are the exact minimum, whatever the
        // handler made of the float.
        m_llCurrentAmount = minBet;
        m_llConfirmedBet = minBet;
    }
    UpdateTooltipMenuTouchPriority();
}

// The close button's parent is the menu layer whose priority changes; a lower number is served
// earlier. If the dispatcher does not know the layer, nothing changes.
void CBJSetBetPanelLayer::UpdateTooltipMenuTouchPriority()
{
    engine::Node* menu = m_pCloseButton ? m_pCloseButton->getParent() : nullptr;
    auto* layer = dynamic_cast<engine::Layer*>(menu);
    engine::TouchDispatcher* touches = engine::Director::getInstance()->getTouchDispatcher();
    int priority = 0;
    if (layer && touches && touches->getPriority(layer, priority))
        layer->setTouchPriority(priority - 1);
}

// Without a controller the old top stays. The whole-chip maximum is stored before the slider gets
// its new top, as the handler reads it when the slider reports the change; that report can also
// adjust the amount and show the tooltip.
void CBJSetBetPanelLayer::UpdateMaximumBetValue()
{
    CBJInGameViewControllerPtr controller = GetViewController();
    if (controller.isNull())
        return;
    storage::CBJGameInfoPtr game = controller->GetGameInfo();
    CBJInGameViewController::PlayerPtr own = game.isNull() ? CBJInGameViewController::PlayerPtr()
                                                            : game->GetCurrentPlayer();
    m_llMaximum = own.isNull() ? kDefaultMaximum : own->GetChipStock();
    if (m_pSlider)
        m_pSlider->setMaximumValue(static_cast<float>(m_llMaximum));
}

// With a minimum of 100 and 1,250 chips, a slider value of 730 becomes 700 and 1,249 becomes
// 1,200, while 1,250 is the top and stands as it is.
void CBJSetBetPanelLayer::OnSliderValueChanged()
{
    // The flag covers one event. Plus and reduce have already worked out the exact amount, which a
    // second pass through the float and the step rounding could alter.
    if (m_bSkipNextSliderChange)
    {
        m_bSkipNextSliderChange = false;
        return;
    }
    ShowToolTip(true);
    const long long value = m_pSlider ? static_cast<long long>(m_pSlider->getValue()) : m_llCurrentAmount;
    // The top is the whole chip stock, counted exactly: the slider's float rounds large stocks.
    if (AtTop(value) && value > m_llMinBet)
        m_llCurrentAmount = m_llMaximum;
    else
        m_llCurrentAmount = AtLeastMinimum(std::min(value - value % Step(), m_llMaximum));
    SetBetValueLabel(m_llCurrentAmount);
}

// With a minimum of 100 and 1,250 chips, 1,200 goes to 1,250 and not 1,300. With only 60 chips the
// cap gives 60, which the minimum lifts back to 100.
void CBJSetBetPanelLayer::OnPlusButtonPressed(engine::Object* /*sender*/, unsigned int /*event*/)
{
    ShowToolTip(true);
    // A step past the top lands on the top.
    m_llCurrentAmount = AtLeastMinimum(std::min(m_llCurrentAmount + Step(), m_llMaximum));
    if (m_pSlider)
    {
        // Has to be set before setValue, which reports the change while it runs.
        m_bSkipNextSliderChange = true;
        m_pSlider->setValue(static_cast<float>(m_llCurrentAmount));
    }
    SetBetValueLabel(m_llCurrentAmount);
}

void CBJSetBetPanelLayer::OnReduceButtonPressed(engine::Object* /*sender*/, unsigned int /*event*/)
{
    ShowToolTip(true);
    const long long step = Step();
    // With a step of 100, a stock of 1,250 goes to 1,200 and a stock of 1,200 to 1,100. The step
    // is the minimum bet itself, so an amount above the minimum cannot fall below it here.
    if (m_llCurrentAmount >= m_llMaximum && m_llCurrentAmount > m_llMinBet)
    {
        // From the whole chip stock down to the step below it.
        const long long rest = m_llCurrentAmount % step;
        m_llCurrentAmount -= rest == 0 ? step : rest;
    }
    else if (m_llCurrentAmount > m_llMinBet)
    {
        m_llCurrentAmount -= step;
    }
    if (m_pSlider)
    {
        m_bSkipNextSliderChange = true;
        m_pSlider->setValue(static_cast<float>(m_llCurrentAmount));
    }
    SetBetValueLabel(m_llCurrentAmount);
}

// The amount becomes the one that closing returns to, even if no controller is there to receive
// it. The panel itself stays open.
void CBJSetBetPanelLayer::OnSetBetButtonPressed(engine::Object* /*sender*/, unsigned int /*event*/)
{
    ShowToolTip(false);
    m_llConfirmedBet = m_llCurrentAmount;
    SetBetValueLabel(m_llCurrentAmount);
    if (m_pChangeBetValue)
        m_pChangeBetValue->setString(FormatBalance(m_llCurrentAmount, 3));
    CBJInGameViewControllerPtr controller = GetViewController();
    if (!controller.isNull())
        controller->OnBetAction(m_llCurrentAmount);
}

// Drops a choice that was not set and returns to the confirmed bet, then asks the bottom layer to
// hide the panel. The controller gets no bet from here.
void CBJSetBetPanelLayer::OnCloseButtonPressed(engine::Object* /*sender*/, unsigned int /*event*/)
{
    m_llCurrentAmount = m_llConfirmedBet;
    // Not skipped: the amount is taken from the slider again, within the chips as they are now.
    if (m_pSlider)
        m_pSlider->setValue(static_cast<float>(m_llCurrentAmount));
    // Written after the slider, since its handler may have changed the amount: with 800 confirmed
    // and a top of 650 by now, both labels read 650 while m_llConfirmedBet stays 800.
    SetBetValueLabel(m_llCurrentAmount);
    if (m_pChangeBetValue)
        m_pChangeBetValue->setString(FormatBalance(m_llCurrentAmount, 3));
    // Comes after setValue, because the slider's handler shows the tooltip again.
    ShowToolTip(false);
    CBJInGameViewControllerPtr controller = GetViewController();
    CBJInGameView* view = controller.isNull() ? nullptr : controller->GetInGameView();
    if (view && view->GetBottomLayer())
        view->GetBottomLayer()->HideBetPanel();
}

// The new label is retained before the old one is released, so passing the same label twice cannot
// destroy it in between. Null just lets go of the old one.
void CBJSetBetPanelLayer::SetChangeBetValue(QVTemplate::ui::CLabel* label)
{
    if (label)
        label->retain();
    QV_RELEASE_MEMBER(m_pChangeBetValue);
    m_pChangeBetValue = label;
}

void CBJSetBetPanelLayer::SetBetValueLabel(const long long& amount)
{
    if (m_pBetValue)
        m_pBetValue->setString(FormatBalance(amount, 3));
}

// This is the formatted text on the label, not a number to calculate with; it is empty if the
// layout bound no label.
std::string CBJSetBetPanelLayer::GetBetValue() const
{
    return m_pBetValue ? m_pBetValue->getString() : std::string();
}

// Runs while Init loads the layout. The change-bet label has no entry because it belongs to the
// view and arrives through SetChangeBetValue.
bool CBJSetBetPanelLayer::onAssignMember(engine::Object* target, const char* name, engine::Node* node)
{
    ENGINE_BIND_MEMBER(target, name, node, "PlusButton", engine::MenuItem, m_pPlusButton);
    ENGINE_BIND_MEMBER(target, name, node, "ReduceButton", engine::MenuItem, m_pReduceButton);
    ENGINE_BIND_MEMBER(target, name, node, "SetBetButton", engine::MenuItem, m_pSetBetButton);
    ENGINE_BIND_MEMBER(target, name, node, "CloseButton", engine::MenuItem, m_pCloseButton);
    ENGINE_BIND_MEMBER(target, name, node, "ToolTip", engine::Layer, m_pToolTip);
    ENGINE_BIND_MEMBER(target, name, node, "SliderLayer", engine::Layer, m_pSliderLayer);
    ENGINE_BIND_MEMBER(target, name, node, "BetValue", QVTemplate::ui::CLabel, m_pBetValue);
    return CBJBaseLayer::onAssignMember(target, name, node);
}

engine::MenuHandler CBJSetBetPanelLayer::onResolveMenuItemSelector(engine::Object* target, const char* name)
{
    // The names have to match the callback names in the layout file; a name without a row is left
    // to CBJBaseLayer.
    static const TBJMenuHandlerEntry<CBJSetBetPanelLayer> rows[] = {
        {"OnPlusButtonPressed", &CBJSetBetPanelLayer::OnPlusButtonPressed},
        {"OnReduceButtonPressed", &CBJSetBetPanelLayer::OnReduceButtonPressed},
        {"OnSetBetButtonPressed", &CBJSetBetPanelLayer::OnSetBetButtonPressed},
        {"OnCloseButtonPressed", &CBJSetBetPanelLayer::OnCloseButtonPressed},
    };
    return ResolveMenuHandlerOr<CBJBaseLayer>(this, target, name, rows);
}

} // namespace ui
} // namespace blackjack
