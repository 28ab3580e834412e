/*
 * Loads the reward center page from its layout and fills it with data from a controller. While the
 * layout loads, its named nodes reach onAssignMember and its button callbacks reach the two
 * resolve methods, so Init can use the bound members right after loading. Init then makes the
 * controller and registers the page as its view handler. Entering the page asks for the game data
 * and a view update, and UpdateData copies the three slots and writes the labels. Button presses
 * go to the controller with their tag.
 */
#include "QVTemplate/ui/scene/CRewardCenterLayerAbstract.h"

#include <cstring>

#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/base/menu/CMenuItemImage.h"
#include "QVTemplate/ui/popup/MenuTagHandler.h"
#include "QVTemplate/utils/CStringUtil.h"

namespace QVTemplate { namespace ui {

// A replaceable hook that Init reads, so another controller maker must be set before the page is
// built.
CRewardCenterLayerAbstract::FpCreateRewardCenterController CRewardCenterLayerAbstract::s_fpCreateRewardCenterController =
    &controller::CreateRewardCenterController;
std::string CRewardCenterLayerAbstract::s_strCCBPath = "ccb/RewardCenterLayer.ccbi";

// Serves as the default of the scene's page hook.
CRewardCenterLayerAbstract* CreateRewardCenterLayer() { return CBaseLayer::MakeLayer<CRewardCenterLayerAbstract>(); }

// The slots start as empty games, not null, so they can be read before the first UpdateData. The
// node pointers start null and stay so for names the layout lacks.
CRewardCenterLayerAbstract::CRewardCenterLayerAbstract()
    : m_spMinigame1(new storage::CMiniGame()),
      m_spMinigame2(new storage::CMiniGame()),
      m_spMinigame3(new storage::CMiniGame()),
      m_pGetTicketBtn(nullptr),
      m_pMinigame1Btn(nullptr),
      m_pMinigame2Btn(nullptr),
      m_pMinigame3Btn(nullptr),
      m_pMoreGameBtn(nullptr),
      m_pTitleLabel(nullptr),
      m_pTicket1Label(nullptr),
      m_pTicket2Label(nullptr),
      m_pTicket3Label(nullptr),
      m_pMGTicketLabel(nullptr)
{
}

CRewardCenterLayerAbstract::~CRewardCenterLayerAbstract()
{
    // The controller may have other holders, so it must drop its pointer to this page. It is null
    // here when Init failed early or the hook gave none.
    if (!m_spController.isNull())
        m_spController->SetViewHandler(nullptr);
    // Each node bound in onAssignMember has its release here; a member added there needs a line
    // here too.
    QV_RELEASE_MEMBER(m_pGetTicketBtn);
    QV_RELEASE_MEMBER(m_pMinigame1Btn);
    QV_RELEASE_MEMBER(m_pMinigame2Btn);
    QV_RELEASE_MEMBER(m_pMinigame3Btn);
    QV_RELEASE_MEMBER(m_pMoreGameBtn);
    QV_RELEASE_MEMBER(m_pTitleLabel);
    QV_RELEASE_MEMBER(m_pTicket1Label);
    QV_RELEASE_MEMBER(m_pTicket2Label);
    QV_RELEASE_MEMBER(m_pTicket3Label);
    QV_RELEASE_MEMBER(m_pMGTicketLabel);
}

CMenuItemImage* CRewardCenterLayerAbstract::GetGameButton(int slot) const
{
    // Slots count from 1. Slot 0 or 4 gives null, as does a button the layout lacks, so callers
    // test the result.
    return slot == 1 ? m_pMinigame1Btn : slot == 2 ? m_pMinigame2Btn : slot == 3 ? m_pMinigame3Btn : nullptr;
}

CLabel* CRewardCenterLayerAbstract::GetTicketLabel(int slot) const
{
    return slot == 1 ? m_pTicket1Label : slot == 2 ? m_pTicket2Label : slot == 3 ? m_pTicket3Label : nullptr;
}

bool CRewardCenterLayerAbstract::Init()
{
    // A failed load returns before a controller exists, so nothing has to be unregistered.
    if (!CBaseLayer::Init() || !AddCCBNode(s_strCCBPath))
        return false;
    if (m_pTitleLabel)
        m_pTitleLabel->setString("0");
    if (m_pMGTicketLabel)
        m_pMGTicketLabel->setString("0");
    // Game buttons stay off until UpdateData has shown the costs.
    for (int slot = 1; slot <= 3; ++slot)
        if (CMenuItemImage* button = GetGameButton(slot))
            button->setEnabled(false);
    // With the hook cleared the page still opens, but UpdateData returns at once, the game buttons
    // stay disabled and presses do nothing.
    m_spController = s_fpCreateRewardCenterController ? s_fpCreateRewardCenterController()
                                                      : Poco::AutoPtr<controller::CRewardCenterControllerAbstract>();
    if (!m_spController.isNull())
        m_spController->SetViewHandler(this);
    return true;
}

void CRewardCenterLayerAbstract::onEnter()
{
    CBaseLayer::onEnter();
    if (m_spController.isNull())
        return;
    // The request goes out before the update, so the page shows what the controller holds by then.
    m_spController->GetMinigameInfo();
    m_spController->CallViewHandlerUpdate();
}

void CRewardCenterLayerAbstract::UpdateData()
{
    if (m_spController.isNull())
        return;
    // These replace the empty games from the constructor and may be null, hence the test below.
    m_spMinigame1 = m_spController->GetMinigame1();
    m_spMinigame2 = m_spController->GetMinigame2();
    m_spMinigame3 = m_spController->GetMinigame3();
    const Poco::SharedPtr<storage::CMiniGame> games[] = {m_spMinigame1, m_spMinigame2, m_spMinigame3};
    for (int slot = 1; slot <= 3; ++slot)
        if (CLabel* label = GetTicketLabel(slot))
        {
            // Slot 1 reads games[0] and slot 3 reads games[2]; a null game shows a cost of 0.
            const Poco::SharedPtr<storage::CMiniGame>& game = games[slot - 1];
            label->setString(utils::CStringUtil::IntToString(game.isNull() ? 0 : game->GetTicket()));
        }
    // The title label carries the user's own ticket count, 0 when there is no user.
    storage::CUserPtr user = m_spController->GetCurrentUser();
    if (m_pTitleLabel)
        m_pTitleLabel->setString(utils::CStringUtil::IntToString(user.isNull() ? 0 : user->GetTicket()));
    // Enabling comes last, after the labels are written, and also covers a slot whose game is
    // null.
    for (int slot = 1; slot <= 3; ++slot)
        if (CMenuItemImage* button = GetGameButton(slot))
            button->setEnabled(true);
}

void CRewardCenterLayerAbstract::OnButtonPressed(engine::Object* sender, unsigned int tag)
{
    // The press may leave the controller the last holder of this layer's scene: keep it for the call.
    Poco::AutoPtr<controller::CRewardCenterControllerAbstract> controller = m_spController;
    if (!controller.isNull())
        controller->OnButtonPressed(sender, tag);
}

bool CRewardCenterLayerAbstract::onAssignMember(engine::Object* target, const char* name, engine::Node* node)
{
    // The strings must match the node names in the layout; a mismatch leaves the member null.
    ENGINE_BIND_MEMBER(target, name, node, "GetTicketBtn", CMenuItemImage, m_pGetTicketBtn);
    ENGINE_BIND_MEMBER(target, name, node, "Minigame1Btn", CMenuItemImage, m_pMinigame1Btn);
    ENGINE_BIND_MEMBER(target, name, node, "Minigame2Btn", CMenuItemImage, m_pMinigame2Btn);
    ENGINE_BIND_MEMBER(target, name, node, "Minigame3Btn", CMenuItemImage, m_pMinigame3Btn);
    ENGINE_BIND_MEMBER(target, name, node, "MoreGameBtn", CMenuItemImage, m_pMoreGameBtn);
    ENGINE_BIND_MEMBER(target, name, node, "TitleLabel", CLabel, m_pTitleLabel);
    ENGINE_BIND_MEMBER(target, name, node, "Ticket1Label", CLabel, m_pTicket1Label);
    ENGINE_BIND_MEMBER(target, name, node, "Ticket2Label", CLabel, m_pTicket2Label);
    ENGINE_BIND_MEMBER(target, name, node, "Ticket3Label", CLabel, m_pTicket3Label);
    ENGINE_BIND_MEMBER(target, name, node, "MGTicketLabel", CLabel, m_pMGTicketLabel);
    return CBaseLayer::onAssignMember(target, name, node);
}

engine::MenuHandler CRewardCenterLayerAbstract::onResolveMenuItemSelector(engine::Object* target, const char* name)
{
    // Only callbacks aimed at this page are resolved, and the base class is not asked about other
    // names.
    if (target == this && std::strcmp(name, "OnButtonPressed") == 0)
        return MenuTagHandler(this, &CRewardCenterLayerAbstract::OnButtonPressed);
    return nullptr;
}

engine::ControlHandler CRewardCenterLayerAbstract::onResolveControlSelector(engine::Object* target, const char* name)
{
    // Control buttons end in the same OnButtonPressed as menu items, so the controller sees one
    // kind of press.
    if (target == this && std::strcmp(name, "OnButtonPressed") == 0)
        return ControlTagHandler<CRewardCenterLayerAbstract>(
            this, &CRewardCenterLayerAbstract::OnButtonPressed);
    return nullptr;
}

}} // namespace QVTemplate::ui
