/*
 * Runs the bar at the top of the table: a chat button with the latest message, and a menu button
 * that opens a popup layer of further buttons. The layout file supplies the nodes and asks for
 * handlers by name, which onAssignMember and onResolveMenuItemSelector answer while Init loads it.
 * Handlers act through the view controller or put a popup on the popup queue. Leaving the table
 * takes two stages: the lobby button asks a question, and OnPopupEvent acts on the answer.
 */
#include "blackjack/ui/layer/CBJHeaderLayer.h"

#include "QVTemplate/controller/CGenericPopupController.h"
#include "QVTemplate/controller/CPopupQueueController.h"
#include "QVTemplate/controller/CStorePopupControllerAbstract.h"
#include "QVTemplate/controller/popup/CSettingsPopupControllerAbstract.h"
#include "QVTemplate/storage/model/popup/CGenericPopupInfo.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "blackjack/ui/CBJInGameViewController.h"
#include "blackjack/ui/widget/TBJMenuHandlerTable.h"
#include "engine/layout/MemberAssigner.h"
#include "engine/nodes/Layer.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

namespace blackjack
{
namespace ui
{

const char* const CBJHeaderLayer::kCCBPath = "ccb/BJInGame/BJHeaderLayer.ccbi";
// Set on the leave question and compared in OnPopupEvent, so both must use this constant or the
// answer is ignored.
const char* const CBJHeaderLayer::kLeaveTablePopupTag = "LeaveTable";

namespace
{
// Takes over the reference of a newly created controller, because a Poco AutoPtr built from a raw
// pointer doesn't add one. The caller must not release the controller or use it afterwards.
void PopNow(QVTemplate::controller::CBasePopupController* controller)
{
    QVTemplate::controller::CPopupQueueController::GetInstance()->PopNow(
        Poco::AutoPtr<QVTemplate::controller::CBasePopupController>(controller),
        Poco::AutoPtr<QVTemplate::storage::CBaseInfo>(new QVTemplate::storage::CBaseInfo()));
}
} // namespace

CBJHeaderLayer::CBJHeaderLayer()
    : CBJBaseLayer("CBJHeaderLayer"), m_pChatButton(nullptr), m_pMenuButton(nullptr), m_pChatLabel(nullptr),
      m_pPopupLayer(nullptr), m_pButtonsMenu(nullptr), m_pBuyChipsButton(nullptr), m_pGiftShopButton(nullptr),
      m_pLobbyButton(nullptr), m_pSettingButton(nullptr), m_pHiddenButton(nullptr)
{
}

CBJHeaderLayer::~CBJHeaderLayer()
{
    // The pointers bound in onAssignMember are given up here, so a new binding needs a matching
    // line in this destructor and a null start in the constructor.
    QV_RELEASE_MEMBER(m_pChatButton);
    QV_RELEASE_MEMBER(m_pMenuButton);
    QV_RELEASE_MEMBER(m_pChatLabel);
    QV_RELEASE_MEMBER(m_pPopupLayer);
    QV_RELEASE_MEMBER(m_pButtonsMenu);
    QV_RELEASE_MEMBER(m_pBuyChipsButton);
    QV_RELEASE_MEMBER(m_pGiftShopButton);
    QV_RELEASE_MEMBER(m_pLobbyButton);
    QV_RELEASE_MEMBER(m_pSettingButton);
    QV_RELEASE_MEMBER(m_pHiddenButton);
}

bool CBJHeaderLayer::Init()
{
    if (!CBJBaseLayer::Init())
        return false;
    // Loading the layout binds m_pPopupLayer. Hiding the menu before this would find a null
    // pointer and do nothing, leaving the menu as the layout has it.
    AddCCBNode(kCCBPath);
    // The table menu opens only on the menu button.
    HideMenu();
    return true;
}

void CBJHeaderLayer::HideMenu()
{
    if (m_pPopupLayer)
        m_pPopupLayer->setVisible(false);
}

void CBJHeaderLayer::OnMenuButtonPressed(engine::Object* /*sender*/, unsigned int /*event*/)
{
    CBJInGameViewControllerPtr controller = GetViewController();
    // A press on the menu button resets the controller's idle stand count, even when it closes the
    // menu.
    if (!controller.isNull())
        controller->ResetIdleStandCnt();
    if (m_pPopupLayer)
        m_pPopupLayer->setVisible(!m_pPopupLayer->isVisible());
}

// Closes the menu without doing anything else, unlike the menu button, which toggles it.
void CBJHeaderLayer::OnHiddenButtonPressed(engine::Object* /*sender*/, unsigned int /*event*/)
{
    HideMenu();
}

void CBJHeaderLayer::OnChatButtonPressed(engine::Object* /*sender*/, unsigned int /*event*/)
{
    CBJInGameViewControllerPtr controller = GetViewController();
    if (!controller.isNull())
        controller->ShowChatroom();
}

void CBJHeaderLayer::OnGiftShopButtonPressed(engine::Object* /*sender*/, unsigned int /*event*/)
{
    // The menu closes first, so it goes away even when there is no controller to show the gifts.
    HideMenu();
    CBJInGameViewControllerPtr controller = GetViewController();
    if (!controller.isNull())
        controller->ShowGiftPopup();
}

void CBJHeaderLayer::OnBuyChipsButtonPressed(engine::Object* /*sender*/, unsigned int /*event*/)
{
    HideMenu();
    PopNow(new QVTemplate::controller::CStorePopupControllerAbstract(
        QVTemplate::ui::CStorePopupAbstract::eSTORE_TAB_CHIPS, ""));
}

void CBJHeaderLayer::OnSettingButtonPressed(engine::Object* /*sender*/, unsigned int /*event*/)
{
    HideMenu();
    auto* settings = new QVTemplate::controller::CSettingsPopupControllerAbstract();
    // No account switch from a table.
    settings->HideChangeUserBtn(true);
    PopNow(settings);
}

// Asks when to leave but doesn't leave by itself. The Yes button stands for leaving after the hand
// and No for leaving now, so the texts here must stay in step with the branches in OnPopupEvent.
void CBJHeaderLayer::OnLobbyButtonPressed(engine::Object* /*sender*/, unsigned int /*event*/)
{
    HideMenu();
    Poco::AutoPtr<QVTemplate::storage::CGenericPopupInfo> info(new QVTemplate::storage::CGenericPopupInfo());
    info->SetType(QVTemplate::storage::CGenericPopupInfo::ePOPUPTYPE_MESSAGE);
    info->SetButtonType(QVTemplate::storage::CGenericPopupInfo::eBUTTONTYPE_YES_NO);
    info->SetWithCloseButton(true);
    // Makes this layer the receiver of the answer, which comes back through OnPopupEvent.
    info->SetHandler(this);
    info->SetPopupTag(kLeaveTablePopupTag);
    info->SetTitle("Leave Table");
    info->SetMessage("Would you like to leave now or at the end of the hand?");
    info->SetYesButtonText("After this hand");
    info->SetNoButtonText("Leave Now");
    QVTemplate::controller::CPopupQueueController::GetInstance()->PopNow(
        Poco::AutoPtr<QVTemplate::controller::CBasePopupController>(
            new QVTemplate::controller::CGenericPopupController()),
        info.cast<QVTemplate::storage::CBaseInfo>());
}

// Ignores answers that carry another tag. A button other than Yes or No, such as closing the
// popup, matches neither branch and the player stays at the table.
void CBJHeaderLayer::OnPopupEvent(std::string popupTag, int button)
{
    if (popupTag != kLeaveTablePopupTag)
        return;
    CBJInGameViewControllerPtr controller = GetViewController();
    if (controller.isNull())
        return;
    if (button == QVTemplate::controller::CGenericPopupController::kYes)
    {
        // False lets the current hand finish; the No branch passes true to leave at once.
        controller->OnLeaveGame(false);
    }
    else if (button == QVTemplate::controller::CGenericPopupController::kNo)
    {
        // Leaving at once forfeits the hand: its pending reward claim goes first.
        controller->RemoveRetryClaimRewardRecord();
        controller->OnLeaveGame(true);
    }
}

// Shows the newest message in place of the previous one, in the message's own colour: the name
// Guest with the text hello gives "Guest: hello". A missing label or message leaves the bar as it
// is.
void CBJHeaderLayer::UpdateChatroomMessage(const Poco::SharedPtr<QVTemplate::storage::CChatMessageInfo>& message)
{
    if (!m_pChatLabel || message.isNull())
        return;
    const QVTemplate::storage::CChatMessageInfo::SColor& colour = message->GetMessageColor();
    m_pChatLabel->setColor(engine::Color3B(colour.r, colour.g, colour.b));
    m_pChatLabel->setString(message->GetName() + ": " + message->GetMessage());
}

bool CBJHeaderLayer::onAssignMember(engine::Object* target, const char* name, engine::Node* node)
{
    // The quoted names must match those in the layout, or the member stays null and the code using
    // it skips its work. Names not listed here go on to the base class.
    ENGINE_BIND_MEMBER(target, name, node, "ChatButton", engine::MenuItem, m_pChatButton);
    ENGINE_BIND_MEMBER(target, name, node, "MenuButton", engine::MenuItem, m_pMenuButton);
    ENGINE_BIND_MEMBER(target, name, node, "ChatLabel", QVTemplate::ui::CLabel, m_pChatLabel);
    ENGINE_BIND_MEMBER(target, name, node, "PopupLayer", engine::Layer, m_pPopupLayer);
    ENGINE_BIND_MEMBER(target, name, node, "ButtonsMenu", engine::Menu, m_pButtonsMenu);
    ENGINE_BIND_MEMBER(target, name, node, "BuyChipsButton", engine::MenuItem, m_pBuyChipsButton);
    ENGINE_BIND_MEMBER(target, name, node, "GiftShopButton", engine::MenuItem, m_pGiftShopButton);
    ENGINE_BIND_MEMBER(target, name, node, "LobbyButton", engine::MenuItem, m_pLobbyButton);
    ENGINE_BIND_MEMBER(target, name, node, "SettingButton", engine::MenuItem, m_pSettingButton);
    ENGINE_BIND_MEMBER(target, name, node, "HiddenButton", engine::MenuItem, m_pHiddenButton);
    return CBJBaseLayer::onAssignMember(target, name, node);
}

engine::MenuHandler CBJHeaderLayer::onResolveMenuItemSelector(engine::Object* target, const char* name)
{
    // The table is static, so it is built on the first call and shared by later ones. A new button
    // needs a row here whose text equals the selector name in the layout.
    static const TBJMenuHandlerEntry<CBJHeaderLayer> rows[] = {
        {"OnChatButtonPressed", &CBJHeaderLayer::OnChatButtonPressed},
        {"OnMenuButtonPressed", &CBJHeaderLayer::OnMenuButtonPressed},
        {"OnBuyChipsButtonPressed", &CBJHeaderLayer::OnBuyChipsButtonPressed},
        {"OnGiftShopButtonPressed", &CBJHeaderLayer::OnGiftShopButtonPressed},
        {"OnLobbyButtonPressed", &CBJHeaderLayer::OnLobbyButtonPressed},
        {"OnSettingButtonPressed", &CBJHeaderLayer::OnSettingButtonPressed},
        {"OnHiddenButtonPressed", &CBJHeaderLayer::OnHiddenButtonPressed},
    };
    return ResolveMenuHandlerOr<CBJBaseLayer>(this, target, name, rows);
}

} // namespace ui
} // namespace blackjack
