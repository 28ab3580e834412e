/*
 * Lists the game rooms in a scrolling popup and passes a pressed room to the lobby together with
 * the chosen table mode. Run attaches the view, gives its scroll view a fresh container layer and
 * has RefreshRoomList fill that layer with cells. Each cell reports its presses to
 * OnButtonPressed, which reads the radio buttons anew before it looks at the sender. The scroll
 * view is retained from Run until the destructor, which also detaches this object as its delegate.
 */
#include "QVTemplate/controller/popup/CRoomSelectPopupControllerAbstract.h"

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/controller/CLobbyControllerAbstract.h"
#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/ui/CMainMenuSceneAbstract.h"
#include "QVTemplate/ui/base/menu/CMenuItemImage.h"
#include "engine/base/Director.h"
#include "engine/nodes/Layer.h"
#include "engine/ui/ScrollView.h"

namespace QVTemplate { namespace controller {

namespace {
const int kButtonSound = 2;
}

CRoomSelectPopupControllerAbstract::FpRoomCellLayer CRoomSelectPopupControllerAbstract::s_fpRoomCellLayer =
    &ui::CRoomCellLayerAbstract::MakeLayer;

CRoomSelectPopupControllerAbstract::CRoomSelectPopupControllerAbstract(const CGameRoomListPtr& rooms)
    : m_eTableMode(eTABLE_MODE_NORMAL), m_spRooms(rooms), m_pContainer(nullptr), m_pScrollView(nullptr)
{
}

CRoomSelectPopupControllerAbstract::~CRoomSelectPopupControllerAbstract()
{
    // The view may outlive this controller in the scene graph.
    if (m_pScrollView)
    {
        m_pScrollView->setDelegate(nullptr);
        // Balances the retain in Run.
        m_pScrollView->release();
    }
}

ui::CPlayWithFriendsPopupAbstract* CRoomSelectPopupControllerAbstract::CreatePlayWithFriendsPopup()
{
    return ui::CPlayWithFriendsPopupAbstract::MakePopup(m_spRooms);
}

bool CRoomSelectPopupControllerAbstract::Run(long long popupId, engine::Scene* scene,
                                             const Poco::AutoPtr<storage::CBaseInfo>&)
{
    QV_LOG_DEBUG("CRoomSelectPopupControllerAbstract:: Run");
    ui::CPlayWithFriendsPopupAbstract* view = CreatePlayWithFriendsPopup();
    if (!m_popup.Attach(view, popupId, scene))
        return false;
    view->SetStardardViewEventListener(this);
    view->ShowPopup(ui::ePOPUP_EFFECT_SCALE_IN);
    m_pScrollView = view->GetRoomListScrollView();
    if (m_pScrollView)
    {
        // Keeps the pointer valid for the destructor even if the popup is torn down before this
        // controller.
        m_pScrollView->retain();
        m_pContainer = engine::Layer::create();
        m_pScrollView->setContainer(m_pContainer);
    }
    RefreshRoomList();
    return true;
}

void CRoomSelectPopupControllerAbstract::RefreshRoomList()
{
    // A null room list counts as an empty one; the popup then stays up without cells.
    const size_t count = m_spRooms.isNull() ? 0 : m_spRooms->size();
    QV_LOG_DEBUG("Sp Room list size: %d", static_cast<int>(count));
    if (count == 0 || !m_pContainer || !m_pScrollView)
        return;
    // Lives outside the loop on purpose: a cell without children is placed with the size of the
    // cell before it.
    engine::Size cellSize;
    int row = 0;
    // Goes from the last room to the first because row 0 lies at the bottom. With three rooms and
    // cells 50 high, the third room gets y 0, the second 53 and the first 106, which puts the
    // first on top.
    for (auto room = m_spRooms->rbegin(); room != m_spRooms->rend(); ++room)
    {
        ui::CRoomCellLayerAbstract* cell = s_fpRoomCellLayer(*room, ui::CRoomCellLayerAbstract::eTYPE_POPUP);
        // A cell that could not be made uses up no row, so the next one takes its place without a
        // gap.
        if (!cell)
            continue;
        if (!cell->getChildren().empty())
            cellSize = cell->getChildren()[0]->getContentSize();
        cell->SetStardardViewEventListener(this);
        cell->setAnchorPoint(engine::Point(0, 0));
        cell->setPosition(engine::Point(0, (cellSize.height + kRowGap) * row));
        m_pContainer->addChild(cell);
        ++row;
    }
    // Each row counts with its gap: three cells of height 50 give 3 * 53 = 159.
    m_pContainer->setContentSize(engine::Size(cellSize.width, (cellSize.height + kRowGap) * count));
    m_pScrollView->setContentSize(m_pContainer->getContentSize());
    // The rows are stacked upwards, so the list is moved to the end where the first rooms are.
    m_pScrollView->setContentOffset(m_pScrollView->minContainerOffset(), false);
    m_pScrollView->setDirection(engine::ScrollView::kDirectionVertical);
    m_pScrollView->setDelegate(this);
}

void CRoomSelectPopupControllerAbstract::OnButtonPressed(engine::Object* sender, unsigned int)
{
    manager::CCore::GetInstance()->PlaySound(kButtonSound, false);
    ui::CPlayWithFriendsPopupAbstract* view = m_popup.Get();
    // Worked out at every press, radio buttons included, so the mode is current when a room is
    // entered. Friends-only wins if both buttons are selected, and with neither the table is a
    // normal one.
    if (view && view->GetFriendsOnlyButton() && view->GetFriendsOnlyButton()->isSelected())
        m_eTableMode = eTABLE_MODE_FRIENDS_ONLY;
    else if (view && view->GetByInvitationButton() && view->GetByInvitationButton()->isSelected())
        m_eTableMode = eTABLE_MODE_INVITATION;
    else
        m_eTableMode = eTABLE_MODE_NORMAL;
    // Only a room cell leads on to the lobby; other senders have just had the sound and the mode
    // update.
    auto* cell = dynamic_cast<ui::CRoomCellLayerAbstract*>(sender);
    if (!cell)
        return;
    // The lobby is reached through the running scene, so a press while another scene runs enters
    // no room.
    auto* menu = dynamic_cast<ui::CMainMenuSceneAbstract*>(engine::Director::getInstance()->getRunningScene());
    if (!menu)
        return;
    Poco::AutoPtr<CLobbyControllerAbstract> lobby = menu->GetLobbyController();
    if (!lobby.isNull())
        lobby->OnRoomBtnPressed(cell->GetGameRoom(), m_eTableMode);
}

}} // namespace QVTemplate::controller
