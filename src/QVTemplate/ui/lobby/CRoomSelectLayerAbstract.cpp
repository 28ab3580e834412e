/*
 * Shows the lobby's rooms as cells in the placeholders of a loaded layout and rebuilds them on
 * every entry to the stage. Init only loads the layout and connects the hit zones; onEnter then
 * calls RefreshRoomList, which copies the settings to the option boxes, fetches the list from the
 * lobby controller, converts it in SetRoomVector and creates the cells. The stored game mode
 * steers the title, the room type, the visible options and the number of usable placeholders.
 * Presses on options and cells go to one listener, which has to be set before a refresh to reach
 * the new cells.
 */
#include "QVTemplate/ui/lobby/CRoomSelectLayerAbstract.h"

#include <algorithm>
#include <cstring>

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/controller/CLobbyControllerAbstract.h"
#include "QVTemplate/controller/IStandardViewEvent.h"
#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/manager/CSettingsManager.h"
#include "QVTemplate/storage/model/game/CTpRoom.h"
#include "QVTemplate/ui/CMainMenuSceneAbstract.h"
#include "QVTemplate/ui/base/Autoreleased.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/base/menu/CButton.h"
#include "QVTemplate/ui/base/menu/CHitZone.h"
#include "QVTemplate/ui/base/menu/CMenuItemImage.h"
#include "QVTemplate/ui/lobby/CRoomCellLayerAbstract.h"
#include "QVTemplate/ui/popup/MenuTagHandler.h"
#include "app/Config.h"
#include "engine/base/Director.h"

namespace QVTemplate { namespace ui {

namespace {

// The room types below are not game modes. The value 2 means fast-table as a room type but
// sit-and-go as a game mode, so the two must not be mixed.
const int kButtonSound = 2;
const int kNormalRoom = 0;
const int kSitAndGoRoom = 1;
const int kFastTableRoom = 2;

// Sets the look of the box directly from a stored setting; a box that the layout lacks is skipped.
void ShowSelected(CMenuItemImage* box, bool on)
{
    if (!box)
        return;
    if (on)
        box->selected();
    else
        box->unselected();
}

// Hides and disables an option as one unit. The hit zone is a separate control, so hiding the box
// alone would leave an invisible area that still takes taps.
void ShowOption(CMenuItemImage* box, engine::Layer* decoration, CHitZone* zone, bool visible)
{
    if (box)
    {
        box->setVisible(visible);
        box->setEnabled(visible);
    }
    if (decoration)
        decoration->setVisible(visible);
    if (zone)
        zone->setEnabled(visible);
}

} // namespace

CRoomSelectLayerAbstract* CRoomSelectLayerAbstract::MakeLayer(int mode)
{
    CRoomSelectLayerAbstract* layer = new CRoomSelectLayerAbstract();
    return AutoreleasedIf(layer, layer->Init(mode));
}

CRoomSelectLayerAbstract* CreateRoomSelectLayer(int mode) { return CRoomSelectLayerAbstract::MakeLayer(mode); }

// The room vector starts out empty and not null, so a friend button press before the first refresh
// still has a list to pass on.
CRoomSelectLayerAbstract::CRoomSelectLayerAbstract()
    : m_strCCBPath("ccb/RoomSelectLayer.ccbi"),
      m_iGameMode(0),
      m_spRoomVector(new std::vector<Poco::AutoPtr<storage::CGameRoom>>()),
      m_pAllRoomCellLayer(nullptr),
      m_pFriendBtn(nullptr),
      m_pRoomTitleLabel(nullptr),
      m_pAutoBuyInLayer(nullptr),
      m_pAutoBuyInHitZone(nullptr),
      m_pAutoBuyInBox(nullptr),
      m_pFastTableLayer(nullptr),
      m_pFastTableHitZone(nullptr),
      m_pFastTableBox(nullptr),
      m_pListener(nullptr),
      m_iRefreshCount(0)
{
}

// Releases the nodes bound by onAssignMember; the listener stays untouched because the layer does
// not own it.
CRoomSelectLayerAbstract::~CRoomSelectLayerAbstract()
{
    QV_RELEASE_MEMBER(m_pAllRoomCellLayer);
    QV_RELEASE_MEMBER(m_pFriendBtn);
    QV_RELEASE_MEMBER(m_pRoomTitleLabel);
    QV_RELEASE_MEMBER(m_pAutoBuyInLayer);
    QV_RELEASE_MEMBER(m_pAutoBuyInHitZone);
    QV_RELEASE_MEMBER(m_pAutoBuyInBox);
    QV_RELEASE_MEMBER(m_pFastTableLayer);
    QV_RELEASE_MEMBER(m_pFastTableHitZone);
    QV_RELEASE_MEMBER(m_pFastTableBox);
}

bool CRoomSelectLayerAbstract::Init(int mode)
{
    // The hit zones tested below are bound while the layout loads, so their targets can only be
    // added after AddCCBNode. No rooms are fetched here; that waits for onEnter.
    if (!CBaseLayer::Init() || !AddCCBNode(m_strCCBPath))
        return false;
    m_iGameMode = mode;
    const engine::ControlHandler pressed = engine::controlHandler(this, &CRoomSelectLayerAbstract::OnButtonPressed);
    // Taps on the zone beside a box go to the same OnButtonPressed that the layout's menu items
    // use, so the listener hears of both.
    if (m_pAutoBuyInHitZone)
        m_pAutoBuyInHitZone->AddTarget(this, pressed);
    if (m_pFastTableHitZone)
        m_pFastTableHitZone->AddTarget(this, pressed);
    return true;
}

void CRoomSelectLayerAbstract::onEnter()
{
    CBaseLayer::onEnter();
    // Mode 0 keeps the mode already stored, so coming back on stage reloads the same kind of
    // rooms.
    RefreshRoomList(0);
}

Poco::AutoPtr<controller::CLobbyControllerAbstract> CRoomSelectLayerAbstract::LobbyController()
{
    // The layer's own scene first: a scene built to replace the running one refreshes its list
    // when it comes on stage.
    for (engine::Node* node = getParent(); node; node = node->getParent())
        if (auto* menu = dynamic_cast<CMainMenuSceneAbstract*>(node))
            return menu->GetLobbyController();
    // Fallback for a layer that is not under a main menu scene. If the running scene is not one
    // either, the result is null, and callers have to handle that.
    if (auto* menu = dynamic_cast<CMainMenuSceneAbstract*>(engine::Director::getInstance()->getRunningScene()))
        return menu->GetLobbyController();
    return nullptr;
}

void CRoomSelectLayerAbstract::SetRoomVector(Poco::SharedPtr<storage::CGameRoomList> list)
{
    // A missing list becomes a null JSON value, so the title and the room type are still worked
    // out and the conversion below still replaces the old vector.
    Json::Value response = list.isNull() ? Json::Value() : list->GetResponse();
    int type = kNormalRoom;
    // Translates the game mode to a room type: mode 2 asks for type 1, any other mode for type 0,
    // or type 2 while the fast game speed is on. The speed setting has no effect on sit-and-go
    // rooms.
    if (m_iGameMode == kSitAndGoMode)
    {
        if (m_pRoomTitleLabel)
            m_pRoomTitleLabel->setString(Config::s_strRoomTitle2);
        type = kSitAndGoRoom;
    }
    else
    {
        if (m_pRoomTitleLabel)
            m_pRoomTitleLabel->setString(Config::s_strRoomTitle1);
        if (manager::CCore::GetInstance()->GetSettingsManager()->GetIsGameSpeedHigh())
            type = kFastTableRoom;
    }
    m_spRoomVector = storage::CTpRoom::ProcessResponseToRoomList(response, type);
}

// The one place where the layer creates its cells, virtual so that a subclass can supply another
// cell. A null result makes RefreshRoomList leave that placeholder empty.
CRoomCellLayerAbstract* CRoomSelectLayerAbstract::CreateRoomCellLayer(Poco::AutoPtr<storage::CGameRoom> room)
{
    return CRoomCellLayerAbstract::MakeLayer(room, CRoomCellLayerAbstract::eTYPE_LOBBY);
}

void CRoomSelectLayerAbstract::RefreshRoomList(int mode)
{
    // Counts every call, including those that return early because the layout has no placeholder
    // layer.
    ++m_iRefreshCount;
    if (mode > 0)
        m_iGameMode = mode;
    Poco::SharedPtr<manager::CSettingsManager> settings = manager::CCore::GetInstance()->GetSettingsManager();
    // The settings are the source of truth for both boxes, so each refresh sets them again and
    // drops whatever look a box had before.
    ShowSelected(m_pFastTableBox, settings->GetIsGameSpeedHigh());
    ShowSelected(m_pAutoBuyInBox, settings->GetIsAutoBuyInOn());

    Poco::AutoPtr<controller::CLobbyControllerAbstract> lobby = LobbyController();
    // Without a lobby controller a null list goes through the same path, so the rooms of an
    // earlier refresh are not kept.
    SetRoomVector(lobby.isNull() ? Poco::SharedPtr<storage::CGameRoomList>() : lobby->GetRoomList(0));
    // Leaving here also skips the option visibility and the sit-and-go rules further down.
    if (!m_pAllRoomCellLayer)
        return;

    const std::vector<engine::Node*> places = m_pAllRoomCellLayer->getChildren();
    const size_t count = places.size();
    const size_t rooms = m_spRoomVector.isNull() ? 0 : m_spRoomVector->size();
    // With 5 placeholders and 8 rooms, n is 5: sit-and-go fills tags 1 to 5, while normal rooms
    // stop after tag 4 because i + 1 < 5 fails at i = 4. With 3 rooms, both fill tags 1 to 3.
    const size_t n = std::min(rooms, count);
    // Old cells go first, since the layer refreshes on every entry and new cells would otherwise
    // pile up on the old ones. Children with a negative tag keep their content, though they still
    // count as placeholders in count.
    for (engine::Node* place : places)
        if (place->getTag() >= 0)
            place->removeAllChildrenWithCleanup(true);

    const bool sitAndGo = m_iGameMode == kSitAndGoMode;
    SetAutoBuyInVisible(!sitAndGo);
    SetFastTableVisible(!sitAndGo);
    if (m_pFriendBtn)
        m_pFriendBtn->setVisible(!sitAndGo);
    // Normal rooms leave the last placeholder free.
    for (size_t i = 0; i < n && (sitAndGo || i + 1 < count); ++i)
    {
        // Vector positions start at 0 and tags at 1, so room 0 goes to tag 1. If a tag is missing,
        // its room is left out and the following rooms keep their own places.
        engine::Node* place = m_pAllRoomCellLayer->getChildByTag(static_cast<int>(i) + 1);
        if (!place)
            continue;
        CRoomCellLayerAbstract* cell = CreateRoomCellLayer((*m_spRoomVector)[i]);
        if (!cell)
            continue;
        // The cell gets the listener that is set at this moment. Changing the layer's listener
        // later does not reach existing cells until the next refresh.
        cell->SetStardardViewEventListener(m_pListener);
        place->addChild(cell);
    }
    // The back-from-table flag is read and cleared only on this path, so a refresh in normal mode
    // leaves it set for the next sit-and-go list.
    if (sitAndGo && !lobby.isNull())
    {
        // The rules come with every sit-and-go list but the first one back from a table.
        if (!lobby->GetIsBackFromInGame())
            lobby->ShowSitNGoRulePopup();
        else
            lobby->SetIsBackFromInGame(false);
    }
}

void CRoomSelectLayerAbstract::OnFriendBtnPressed(engine::Object*, unsigned int)
{
    QV_LOG_DEBUG("CRoomSelectLayerAbstract::OnFriendBtnPressed BEGIN");
    manager::CCore::GetInstance()->PlaySound(kButtonSound, false);
    Poco::AutoPtr<controller::CLobbyControllerAbstract> lobby = LobbyController();
    // The whole vector is handed over, including rooms that found no placeholder on screen.
    if (!lobby.isNull())
        lobby->OnFriendBtnPressed(m_spRoomVector);
    QV_LOG_DEBUG("CRoomSelectLayerAbstract::OnFriendBtnPressed END");
}

void CRoomSelectLayerAbstract::OnButtonPressed(engine::Object* sender, unsigned int tag)
{
    // The layer takes no action of its own on an option press. Sender and tag pass through
    // unchanged, and without a listener the press has no effect.
    if (m_pListener)
        m_pListener->OnButtonPressed(sender, tag);
}

void CRoomSelectLayerAbstract::SetAutoBuyInVisible(bool visible)
{
    ShowOption(m_pAutoBuyInBox, m_pAutoBuyInLayer, m_pAutoBuyInHitZone, visible);
}

void CRoomSelectLayerAbstract::SetFastTableVisible(bool visible)
{
    ShowOption(m_pFastTableBox, m_pFastTableLayer, m_pFastTableHitZone, visible);
}

engine::MenuHandler CRoomSelectLayerAbstract::onResolveMenuItemSelector(engine::Object* target, const char* name)
{
    // This name resolves only as a menu item selector and OnFriendBtnPressed only as a control
    // selector, so the layout has to attach each one to the matching kind of node.
    if (target == this && std::strcmp(name, "OnButtonPressed") == 0)
        return MenuTagHandler(this, &CRoomSelectLayerAbstract::OnButtonPressed);
    return CBaseLayer::onResolveMenuItemSelector(target, name);
}

engine::ControlHandler CRoomSelectLayerAbstract::onResolveControlSelector(engine::Object* target, const char* name)
{
    if (target == this && std::strcmp(name, "OnFriendBtnPressed") == 0)
        return engine::controlHandler(this, &CRoomSelectLayerAbstract::OnFriendBtnPressed);
    return CBaseLayer::onResolveControlSelector(target, name);
}

bool CRoomSelectLayerAbstract::onAssignMember(engine::Object* target, const char* name, engine::Node* node)
{
    // Every node is optional to the code: one that is absent from the layout stays null, and the
    // methods above skip it.
    ENGINE_BIND_MEMBER(target, name, node, "AllRoomCellLayer", engine::Layer, m_pAllRoomCellLayer);
    ENGINE_BIND_MEMBER(target, name, node, "FriendBtn", CButton, m_pFriendBtn);
    ENGINE_BIND_MEMBER(target, name, node, "RoomTitleLabel", CLabel, m_pRoomTitleLabel);
    ENGINE_BIND_MEMBER(target, name, node, "AutoBuyInLayer", engine::Layer, m_pAutoBuyInLayer);
    ENGINE_BIND_MEMBER(target, name, node, "AutoBuyInHitZone", CHitZone, m_pAutoBuyInHitZone);
    ENGINE_BIND_MEMBER(target, name, node, "AutoBuyInBox", CMenuItemImage, m_pAutoBuyInBox);
    ENGINE_BIND_MEMBER(target, name, node, "FastTableLayer", engine::Layer, m_pFastTableLayer);
    ENGINE_BIND_MEMBER(target, name, node, "FastTableHitZone", CHitZone, m_pFastTableHitZone);
    ENGINE_BIND_MEMBER(target, name, node, "FastTableBox", CMenuItemImage, m_pFastTableBox);
    return CBaseLayer::onAssignMember(target, name, node);
}

}} // namespace QVTemplate::ui
