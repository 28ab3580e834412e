/*
 * Holds the behaviour the mini-games share: loading the layout, switching between the start, end
 * and refused messages, filling the reward slots and passing events to the controller. Init loads
 * the layout named by the derived class, and onAssignMember binds its nodes to the members.
 * UpdateStartGameMessage doubles as the reset that the two closing messages begin with. Button
 * presses and the end of an animation go to m_pListener, and are dropped while none is set. The
 * animation methods here only log, leaving the action to derived games.
 */
#include "QVTemplate/ui/minigame/CMiniGamePopupAbstract.h"

#include <cstring>

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/controller/IStandardViewEvent.h"
#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/base/menu/CHitZone.h"
#include "QVTemplate/ui/base/menu/CMenuItemImage.h"
#include "QVTemplate/ui/popup/MenuTagHandler.h"
#include "QVTemplate/utils/CCommonUtil.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Label.h"

namespace QVTemplate { namespace ui {

namespace {

const int kWinSound = 14;

// Lets a layout leave out a node: an unbound member is null and is skipped.
void SetVisible(engine::Node* node, bool visible)
{
    if (node)
        node->setVisible(visible);
}

void SetText(CLabel* label, const std::string& text)
{
    if (label)
        label->setString(text);
}

} // namespace

// Node members start null because the methods below read null as "not in this layout". Derived
// constructors replace the tag bases and set m_strCCBPath.
CMiniGamePopupAbstract::CMiniGamePopupAbstract()
    : m_pYouveWonLabel(nullptr),
      m_pChipSprite(nullptr),
      m_pWonChipLabel(nullptr),
      m_pBetterLuckNextTimeLabel(nullptr),
      m_pNeededTicketLabel(nullptr),
      m_pTicketSprite(nullptr),
      m_pForOneGameLabel(nullptr),
      m_pUserTicket(nullptr),
      m_pTryAgainBtn(nullptr),
      m_pRewardContainer(nullptr),
      m_iImageTagBase(0),
      m_iAmountTagBase(0),
      m_pListener(nullptr)
{
}

CMiniGamePopupAbstract::~CMiniGamePopupAbstract()
{
    // Releases the nodes held through the layout binding. The listener is left alone because the
    // popup does not own it.
    QV_RELEASE_MEMBER(m_pYouveWonLabel);
    QV_RELEASE_MEMBER(m_pChipSprite);
    QV_RELEASE_MEMBER(m_pWonChipLabel);
    QV_RELEASE_MEMBER(m_pBetterLuckNextTimeLabel);
    QV_RELEASE_MEMBER(m_pNeededTicketLabel);
    QV_RELEASE_MEMBER(m_pTicketSprite);
    QV_RELEASE_MEMBER(m_pForOneGameLabel);
    QV_RELEASE_MEMBER(m_pUserTicket);
    QV_RELEASE_MEMBER(m_pTryAgainBtn);
    QV_RELEASE_MEMBER(m_pRewardContainer);
}

bool CMiniGamePopupAbstract::Init(storage::CUserPtr user, Poco::SharedPtr<storage::CMiniGame>)
{
    // The order matters: the layout is loaded only once the layer itself is set up, and the ticket
    // text can be written only after the layout has bound its label. A failure in either step
    // makes Init return false, and MakeMiniGamePopup then gives null.
    if (!CPopupLayer::Init() || !AddCCBNode(m_strCCBPath))
        return false;
    UpdateUserInfo(user);
    return true;
}

bool CMiniGamePopupAbstract::StartNewGame(CResultListPtr, Poco::SharedPtr<storage::CMiniGame>)
{
    QV_LOG_DEBUG("CMiniGamePopupAbstract::StartNewGame");
    return true;
}

void CMiniGamePopupAbstract::StartGameAnimation() { QV_LOG_DEBUG("CMiniGamePopupAbstract::StartGameAnimation"); }

void CMiniGamePopupAbstract::ShowResultAnimation(CResultListPtr)
{
    QV_LOG_DEBUG("CMiniGamePopupAbstract::ShowResultAnimation");
}

void CMiniGamePopupAbstract::EndGameAnimation() { QV_LOG_DEBUG("CMiniGamePopupAbstract::EndGameAnimation"); }

void CMiniGamePopupAbstract::AfterShowResultAnimation(engine::Node*)
{
    // Derived games queue this as the last action of their result animation, which is how the
    // controller learns that the animation is over.
    if (m_pListener)
        m_pListener->OnAfterAnimation(100);
}

void CMiniGamePopupAbstract::SetStardardViewEventListener(controller::IStandardViewEvent* listener)
{
    // Keeps a plain pointer, so the listener must outlive the popup or be replaced with null
    // first. Null stops all reports.
    m_pListener = listener;
}

// Hides the end message and the button whatever show is; show governs only the cost, the ticket
// image and the game's line. True therefore opens a new game, while false leaves every message
// part hidden for the caller to fill.
void CMiniGamePopupAbstract::UpdateStartGameMessage(bool show, std::string neededTicketText,
                                                    std::string forOneGameText)
{
    SetVisible(m_pYouveWonLabel, false);
    SetVisible(m_pChipSprite, false);
    SetVisible(m_pWonChipLabel, false);
    SetVisible(m_pBetterLuckNextTimeLabel, false);
    SetVisible(m_pTryAgainBtn, false);
    if (m_pNeededTicketLabel)
    {
        m_pNeededTicketLabel->setString(neededTicketText);
        m_pNeededTicketLabel->setVisible(show);
    }
    SetVisible(m_pTicketSprite, show);
    if (m_pForOneGameLabel)
    {
        m_pForOneGameLabel->setString(forOneGameText);
        m_pForOneGameLabel->setVisible(show);
    }
}

void CMiniGamePopupAbstract::UpdateEndGameMessage(bool isWin, std::string image, long long amount,
                                                  std::string buttonText, Poco::SharedPtr<storage::CItem>,
                                                  utils::EFormatNumber numberStyle)
{
    // Clears both outcomes first, so a loss after a win does not leave the old prize beside the
    // consolation line.
    UpdateStartGameMessage(false, "", "");
    if (isWin)
    {
        manager::CCore::GetInstance()->PlaySound(kWinSound, false);
        // Abbreviated is kept, and any other style is turned into the full format.
        const utils::EFormatNumber style =
            numberStyle == utils::eFORMAT_NUMBER_ABBREVIATED ? utils::eFORMAT_NUMBER_ABBREVIATED : utils::eFORMAT_NUMBER_FULL;
        // The item is not used here; a derived popup that names a gift overrides this method and
        // changes the labels after calling it.
        SetText(m_pYouveWonLabel, "You've won");
        utils::CCommonUtil::SetSpriteTexture(m_pChipSprite, image, "");
        SetText(m_pWonChipLabel, utils::CStringUtil::FormatNumber(amount, style, 1, 10, 1000));
        if (m_pTryAgainBtn)
            m_pTryAgainBtn->SetLabelString(buttonText);
        SetVisible(m_pYouveWonLabel, true);
        SetVisible(m_pChipSprite, true);
        SetVisible(m_pWonChipLabel, true);
        SetVisible(m_pTryAgainBtn, true);
        return;
    }
    // A loss shows neither image nor amount, so those arguments are ignored and no sound is
    // played.
    if (m_pBetterLuckNextTimeLabel)
    {
        m_pBetterLuckNextTimeLabel->setString("Better luck next time!");
        m_pBetterLuckNextTimeLabel->setVisible(true);
    }
    if (m_pTryAgainBtn)
    {
        m_pTryAgainBtn->SetLabelString(buttonText);
        m_pTryAgainBtn->setVisible(true);
    }
}

void CMiniGamePopupAbstract::ShowPlayRefused(const std::string& message, const std::string& buttonText)
{
    // Same reset as the end message, so no prize or cost remains next to the refusal. The message
    // reuses the consolation label, and the button stays available for another try.
    UpdateStartGameMessage(false, "", "");
    if (m_pBetterLuckNextTimeLabel)
    {
        m_pBetterLuckNextTimeLabel->setString(message);
        m_pBetterLuckNextTimeLabel->setVisible(true);
    }
    if (m_pTryAgainBtn)
    {
        m_pTryAgainBtn->SetLabelString(buttonText);
        m_pTryAgainBtn->setVisible(true);
    }
}

void CMiniGamePopupAbstract::UpdateUserTicket(std::string text) { SetText(m_pUserTicket, text); }

void CMiniGamePopupAbstract::UpdateUserInfo(storage::CUserPtr user)
{
    // A null user leaves the last ticket count on display.
    if (!user.isNull())
        UpdateUserTicket(utils::CStringUtil::IntToString(user->GetTicket()));
}

void CMiniGamePopupAbstract::OnButtonPressed(engine::Object* sender, unsigned int tag)
{
    if (m_pListener)
        m_pListener->OnButtonPressed(sender, tag);
}

void CMiniGamePopupAbstract::ForwardTaps(CHitZone* zone)
{
    // The zone calls the popup, not the listener, so a listener set or exchanged later still
    // receives the taps.
    if (zone)
        zone->AddTarget(
            this, ControlTagHandler<CMiniGamePopupAbstract>(this, &CMiniGamePopupAbstract::OnButtonPressed));
}

engine::Node* CMiniGamePopupAbstract::RewardNode(int tag) const
{
    // Null means either that the container is not bound or that it has no such child; callers
    // check for null and skip the slot.
    return m_pRewardContainer ? m_pRewardContainer->getChildByTag(tag) : nullptr;
}

void CMiniGamePopupAbstract::AssignResult(CResultListPtr results)
{
    // A null list changes nothing, so the rewards of the previous fill stay in place. The same
    // goes for slots beyond the end of a shorter list.
    if (!m_pRewardContainer || results.isNull())
        return;
    for (size_t i = 0; i < results->size(); ++i)
    {
        const Poco::SharedPtr<storage::CMiniGameResult>& result = (*results)[i];
        // The position in the list selects the slot: with bases 1001 and 2001, the result at index
        // 2 fills tags 1003 and 2003.
        const int index = static_cast<int>(i);
        // A slot the fill could not give a reward shows nothing.
        if (engine::Node* image = RewardNode(m_iImageTagBase + index))
        {
            image->setVisible(!result.isNull());
            if (!result.isNull())
                utils::CCommonUtil::SetSpriteTexture(dynamic_cast<engine::Sprite*>(image), result->GetBigImagePath(),
                                                     "");
        }
        if (engine::Node* amount = RewardNode(m_iAmountTagBase + index))
        {
            // The null test must come first, since the amount is read through the pointer. An
            // amount of zero or less hides the label and keeps the image: a result worth 500 shows
            // "500", one worth 0 shows its picture alone.
            const bool shown = !result.isNull() && result->GetAmount() > 0;
            amount->setVisible(shown);
            // A node that is not an engine label is still shown or hidden, but its text is left
            // alone.
            if (shown)
                if (auto* label = dynamic_cast<engine::Label*>(amount))
                    label->setString(utils::CStringUtil::Int64ToString(result->GetAmount()));
        }
    }
}

bool CMiniGamePopupAbstract::onAssignMember(engine::Object* target, const char* name, engine::Node* node)
{
    // The strings must match the member names in the layout file. A name that does not match
    // leaves its pointer null, and the methods above then silently skip that part.
    ENGINE_BIND_MEMBER(target, name, node, "YouveWonLabel", CLabel, m_pYouveWonLabel);
    ENGINE_BIND_MEMBER(target, name, node, "ChipSprite", engine::Sprite, m_pChipSprite);
    ENGINE_BIND_MEMBER(target, name, node, "WonChipLabel", CLabel, m_pWonChipLabel);
    ENGINE_BIND_MEMBER(target, name, node, "BetterLuckNextTimeLabel", CLabel, m_pBetterLuckNextTimeLabel);
    ENGINE_BIND_MEMBER(target, name, node, "NeededTicketLabel", CLabel, m_pNeededTicketLabel);
    ENGINE_BIND_MEMBER(target, name, node, "TicketSprite", engine::Sprite, m_pTicketSprite);
    ENGINE_BIND_MEMBER(target, name, node, "ForOneGameLabel", CLabel, m_pForOneGameLabel);
    ENGINE_BIND_MEMBER(target, name, node, "UserTicket", CLabel, m_pUserTicket);
    ENGINE_BIND_MEMBER(target, name, node, "TryAgainBtn", CMenuItemImage, m_pTryAgainBtn);
    ENGINE_BIND_MEMBER(target, name, node, "RewardContainer", engine::Layer, m_pRewardContainer);
    return CPopupLayer::onAssignMember(target, name, node);
}

engine::MenuHandler CMiniGamePopupAbstract::onResolveMenuItemSelector(engine::Object* target, const char* name)
{
    // The handler is given only to menu items aimed at this popup that ask for exactly this name;
    // strcmp gives 0 when the names are equal. Any other request gets null without asking the
    // parent class, so a derived popup with further handler names has to override this.
    if (target == this && std::strcmp(name, "OnButtonPressed") == 0)
        return MenuTagHandler(this, &CMiniGamePopupAbstract::OnButtonPressed);
    return nullptr;
}

}} // namespace QVTemplate::ui
