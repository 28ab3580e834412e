/*
 * Holds the tab layers of the profile popup and passes data and commands between them and the
 * controller. InitWithTab only records the handler and the first tab; SetData stores the player's
 * data and opens that tab through SwitchToTab. SwitchToTab hides whatever layers exist, then shows
 * the wanted one again or makes it through a virtual Create method, which calls a replaceable
 * hook. Trophies have two forms, chosen by the core's all-in-one setting: one plain layer, or a
 * list layer that createTrophyLayerByID replaces with a detail layer.
 */
#include "QVTemplate/ui/profile/CProfilePopupAbstract.h"

#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/ui/base/Autoreleased.h"

namespace QVTemplate
{
namespace ui
{

namespace
{
// Sound id that SwitchToTab plays, also for the first tab opened by SetData.
const int kTabSound = 2;
}

// Each hook starts at the free function of the same name. The ui:: prefix is needed because a
// static member's initialiser is looked up in class scope, where the plain name would find the
// popup's own Create method.
CPlayerProfileDetailsLayerAbstract* (*CProfilePopupAbstract::s_fpCreatePlayerProfileDetailsLayer)(
    storage::CPlayerPtr, bool, EFriendStatus, IProfilePopupControlHandler*,
    bool) = &ui::CreatePlayerProfileDetailsLayer;
CPlayerProfileStatLayerAbstract* (*CProfilePopupAbstract::s_fpCreatePlayerProfileStatLayer)(
    storage::CPlayerPtr, IProfilePopupControlHandler*) = &ui::CreatePlayerProfileStatLayer;
CPlayerProfileTrophyLayerAbstract* (*CProfilePopupAbstract::s_fpCreatePlayerProfileTrophyLayer)(
    storage::CPlayerPtr, IProfilePopupControlHandler*) = &ui::CreatePlayerProfileTrophyLayer;
CPlayerProfileTrophyAllInOneLayerAbstract* (
    *CProfilePopupAbstract::s_fpCreatePlayerProfileTrophyAllInOneLayer)(
    storage::CPlayerPtr, IProfilePopupControlHandler*) = &ui::CreatePlayerProfileTrophyAllInOneLayer;
CPlayerProfileTrophyAllInOneDetailLayerAbstract* (
    *CProfilePopupAbstract::s_fpCreatePlayerProfileTrophyAllInOneDetailLayer)(
    storage::CPlayerPtr, IProfilePopupControlHandler*,
    std::vector<int>) = &ui::CreatePlayerProfileTrophyAllInOneDetailLayer;
CPlayerProfileGiftsLayerAbstract* (*CProfilePopupAbstract::s_fpCreatePlayerProfileGiftsLayer)(
    storage::CPlayerPtr, IProfilePopupControlHandler*) = &ui::CreatePlayerProfileGiftsLayer;

CProfilePopupAbstract* CProfilePopupAbstract::MakePopup(EProfileTab tab, IProfilePopupControlHandler* handler)
{
    // No tab layer exists yet when this returns; the first one is made by SetData.
    auto* popup = new CProfilePopupAbstract();
    return AutoreleasedIf(popup, popup->InitWithTab(tab, handler));
}

bool CProfilePopupAbstract::InitWithTab(EProfileTab tab, IProfilePopupControlHandler* handler)
{
    // The popup layer's own set-up, not this class's Init, which loads nothing.
    if (!CPopupLayer::Init())
        return false;
    m_pControlHandler = handler;
    m_eCurrentTab = tab;
    return true;
}

void CProfilePopupAbstract::SetData(storage::CPlayerPtr player, bool liked, EFriendStatus status,
                                    bool showPlaying)
{
    m_spPlayer = player;
    m_bLiked = liked;
    m_eStatus = status;
    m_bShowPlaying = showPlaying;
    // Runs last because the Create methods read the fields set above. On a repeated call the
    // current tab's layer already exists, so it gets UpdateData instead of being made again.
    SwitchToTab(m_eCurrentTab);
}

void CProfilePopupAbstract::ClosePopup()
{
    Close();
}

// A null hook gives a null layer, which SwitchToTab leaves out of the popup; the other Create
// methods follow the same rule.
CPlayerProfileDetailsLayerAbstract* CProfilePopupAbstract::CreatePlayerProfileDetailsLayer()
{
    return s_fpCreatePlayerProfileDetailsLayer
               ? s_fpCreatePlayerProfileDetailsLayer(m_spPlayer, m_bLiked, m_eStatus, m_pControlHandler,
                                                     m_bShowPlaying)
               : nullptr;
}

CPlayerProfileStatLayerAbstract* CProfilePopupAbstract::CreatePlayerProfileStatLayer()
{
    return s_fpCreatePlayerProfileStatLayer ? s_fpCreatePlayerProfileStatLayer(m_spPlayer, m_pControlHandler)
                                            : nullptr;
}

CPlayerProfileTrophyLayerAbstract* CProfilePopupAbstract::CreatePlayerProfileTrophyLayer()
{
    return s_fpCreatePlayerProfileTrophyLayer
               ? s_fpCreatePlayerProfileTrophyLayer(m_spPlayer, m_pControlHandler)
               : nullptr;
}

CPlayerProfileTrophyAllInOneLayerAbstract* CProfilePopupAbstract::CreatePlayerProfileTrophyAllInOneLayer()
{
    return s_fpCreatePlayerProfileTrophyAllInOneLayer
               ? s_fpCreatePlayerProfileTrophyAllInOneLayer(m_spPlayer, m_pControlHandler)
               : nullptr;
}

CPlayerProfileTrophyAllInOneDetailLayerAbstract*
CProfilePopupAbstract::CreatePlayerProfileTrophyAllInOneDetailLayer(std::vector<int> ids)
{
    return s_fpCreatePlayerProfileTrophyAllInOneDetailLayer
               ? s_fpCreatePlayerProfileTrophyAllInOneDetailLayer(m_spPlayer, m_pControlHandler,
                                                                  std::move(ids))
               : nullptr;
}

CPlayerProfileGiftsLayerAbstract* CProfilePopupAbstract::CreatePlayerProfileGiftsLayer()
{
    return s_fpCreatePlayerProfileGiftsLayer
               ? s_fpCreatePlayerProfileGiftsLayer(m_spPlayer, m_pControlHandler)
               : nullptr;
}

template <class T> void CProfilePopupAbstract::ShowExisting(T* layer)
{
    // Data is updated while the layer is still hidden. The touch priority must then be restored,
    // since SwitchToTab set it to 0 when hiding the layer.
    layer->UpdateData();
    layer->setVisible(true);
    resetTargetChildrenTouchPriority(layer, getTouchPriority());
}

void CProfilePopupAbstract::SwitchToTab(EProfileTab tab)
{
    Poco::AutoPtr<manager::CCore> core = manager::CCore::GetInstance();
    if (!core.isNull())
        core->PlaySound(kTabSound, false);
    m_eCurrentTab = tab;
    // Every layer is hidden, not just that of the previous tab, because createTrophyLayerByID can
    // put a detail layer on show without changing m_eCurrentTab. Tabs not yet visited are null and
    // skipped.
    engine::Node* layers[] = {m_pDetailsLayer,  m_pStatLayer,           m_pTrophyLayer,
                              m_pAllInOneLayer, m_pAllInOneDetailLayer, m_pGiftsLayer};
    for (engine::Node* layer : layers)
    {
        if (!layer)
            continue;
        layer->setVisible(false);
        resetTargetChildrenTouchPriority(layer, 0);
    }

    // The tab layer is shown again if it exists, else made, told about this popup and added.
    auto open = [this](auto*& member, auto make)
    {
        // member is a reference to the popup's own pointer, so the assignment below is what makes
        // the next visit take this branch.
        if (member)
        {
            ShowExisting(member);
            return;
        }
        member = make();
        // The pointer stays null after a failed creation, so the next visit tries again.
        if (!member)
            return;
        // The handler is set before the layer joins the popup, so the tab can already reach it
        // when it is added.
        member->SetHandler(this);
        addChild(member);
    };
    switch (tab)
    {
    case ePROFILE_TAB_DETAILS:
        open(m_pDetailsLayer, [this] { return CreatePlayerProfileDetailsLayer(); });
        break;
    case ePROFILE_TAB_STAT:
        open(m_pStatLayer, [this] { return CreatePlayerProfileStatLayer(); });
        break;
    case ePROFILE_TAB_TROPHY:
        // Without a core the plain trophy layer is used. In all-in-one mode the tab opens at the
        // list layer, even if a detail layer was on show before.
        if (!core.isNull() && core->IsAllInOne())
            open(m_pAllInOneLayer, [this] { return CreatePlayerProfileTrophyAllInOneLayer(); });
        else
            open(m_pTrophyLayer, [this] { return CreatePlayerProfileTrophyLayer(); });
        break;
    case ePROFILE_TAB_GIFTS:
        open(m_pGiftsLayer, [this] { return CreatePlayerProfileGiftsLayer(); });
        break;
    // An unknown value opens nothing, but the other layers are already hidden and m_eCurrentTab
    // already holds it.
    default:
        break;
    }
}

void CProfilePopupAbstract::createTrophyLayerByID(std::vector<int> ids)
{
    // Both layers exist when the user picked trophies once, came back to the tab, which built a
    // new list layer and left the old detail layer hidden, and now picks again. The old detail
    // layer must go before its pointer is overwritten below.
    if (m_pAllInOneLayer && m_pAllInOneDetailLayer)
    {
        m_pAllInOneDetailLayer->removeFromParentAndCleanup(true);
        m_pAllInOneDetailLayer = nullptr;
    }
    m_pAllInOneDetailLayer = CreatePlayerProfileTrophyAllInOneDetailLayer(std::move(ids));
    if (m_pAllInOneDetailLayer)
        m_pAllInOneDetailLayer->SetHandler(this);
    // The pointer is cleared along with the child, so the next visit to the trophy tab builds a
    // new list layer instead of showing a removed one.
    if (m_pAllInOneLayer)
    {
        m_pAllInOneLayer->removeFromParentAndCleanup(true);
        m_pAllInOneLayer = nullptr;
    }
    if (m_pAllInOneDetailLayer)
        addChild(m_pAllInOneDetailLayer);
}

void CProfilePopupAbstract::RefreshTrophyList(std::vector<int> earned)
{
    Poco::AutoPtr<manager::CCore> core = manager::CCore::GetInstance();
    // Uses the same test as SwitchToTab, so the ids go to the form of the trophy tab that is in
    // use. In all-in-one mode only the detail layer takes them; if the target layer does not
    // exist, the ids are dropped.
    if (!core.isNull() && core->IsAllInOne())
    {
        if (m_pAllInOneDetailLayer)
            m_pAllInOneDetailLayer->RefreshTrophyList(std::move(earned));
    }
    else if (m_pTrophyLayer)
    {
        m_pTrophyLayer->RefreshTrophyList(std::move(earned));
    }
}

// This and the commands below go straight to the controller and do nothing when the popup was made
// without a handler.
void CProfilePopupAbstract::UpdateUserName(std::string name)
{
    if (m_pControlHandler)
        m_pControlHandler->UpdateUserName(std::move(name));
}

void CProfilePopupAbstract::GiveChips(storage::CPlayerPtr player)
{
    if (m_pControlHandler)
        m_pControlHandler->GiveChips(player);
}

void CProfilePopupAbstract::GiveGifts(storage::CPlayerPtr player)
{
    if (m_pControlHandler)
        m_pControlHandler->GiveGifts(player);
}

void CProfilePopupAbstract::GiveLike()
{
    if (m_pControlHandler)
        m_pControlHandler->GiveLike();
}

void CProfilePopupAbstract::JoinTable()
{
    if (m_pControlHandler)
        m_pControlHandler->JoinTable();
}

void CProfilePopupAbstract::AddFriend()
{
    if (m_pControlHandler)
        m_pControlHandler->AddFriend();
}

} // namespace ui
} // namespace QVTemplate
