/*
 * Builds one room tile and turns touches on it into a single notification. MakeLayer constructs
 * the cell and Init loads the layout for its type, during which the loader calls back to bind
 * widgets and the button handler; RefreshRoomCell then fills the bound widgets from the stored
 * room. The type is kept because it selects both the layout and the picture folder. Later touches
 * run through OnButtonPressed, which switches the pressed look and tells the listener about a
 * completed press.
 */
#include "QVTemplate/ui/lobby/CRoomCellLayerAbstract.h"

#include <cstdio>
#include <cstring>

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/controller/IStandardViewEvent.h"
#include "QVTemplate/storage/model/game/CTpRoom.h"
#include "QVTemplate/ui/base/Autoreleased.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/utils/CCommonUtil.h"
#include "QVTemplate/utils/CStringUtil.h"
#include "app/Config.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Control.h"

namespace QVTemplate { namespace ui {

namespace {

// For non-negative room ids the picture numbers run from 150000 to 150019, so rooms whose ids
// differ by a multiple of 20 share a picture.
const int kPictureBase = 150000;
const int kPicturesPerSet = 20;
const int kSitAndGoRoom = 1;

std::string Amount(long long value)
{
    return utils::CStringUtil::FormatNumber(value, utils::eFORMAT_NUMBER_ABBREVIATED, 1, 10, 1000);
}

std::string Picture(const std::string& format, int id)
{
    // The format has to contain exactly one int conversion. A path longer than 511 characters is
    // cut to fit, and snprintf still terminates it.
    char path[512];
    std::snprintf(path, sizeof(path), format.c_str(), id);
    return path;
}

} // namespace

CRoomCellLayerAbstract* CRoomCellLayerAbstract::MakeLayer(Poco::AutoPtr<storage::CGameRoom> room, EType type)
{
    CRoomCellLayerAbstract* cell = new CRoomCellLayerAbstract();
    // A failed Init becomes a null result, so callers test the pointer before they add the cell to
    // a parent.
    return AutoreleasedIf(cell, cell->Init(room, type));
}

CRoomCellLayerAbstract::CRoomCellLayerAbstract()
    : m_eType(eTYPE_LOBBY),
      m_strPopupCCBPath("ccb/PopupRoomCellLayer.ccbi"),
      m_strLobbyCCBPath("ccb/RoomCellLayer.ccbi"),
      m_pRoomImageSprite(nullptr),
      m_pRoomNameSprite(nullptr),
      m_pDesc1Label(nullptr),
      m_pDesc2Label(nullptr),
      m_pDesc1TitleLabel(nullptr),
      m_pDesc2TitleLabel(nullptr),
      m_pListener(nullptr)
{
}

CRoomCellLayerAbstract::~CRoomCellLayerAbstract()
{
    // Only the widgets bound by onAssignMember are released here. The listener is not owned, and
    // m_spRoom drops its own reference as a smart pointer.
    QV_RELEASE_MEMBER(m_pRoomImageSprite);
    QV_RELEASE_MEMBER(m_pRoomNameSprite);
    QV_RELEASE_MEMBER(m_pDesc1Label);
    QV_RELEASE_MEMBER(m_pDesc2Label);
    QV_RELEASE_MEMBER(m_pDesc1TitleLabel);
    QV_RELEASE_MEMBER(m_pDesc2TitleLabel);
}

bool CRoomCellLayerAbstract::Init(Poco::AutoPtr<storage::CGameRoom> room, EType type)
{
    if (!CBaseLayer::Init())
        return false;
    // Stored before the refresh below, which reads it to choose the picture folder.
    m_eType = type;
    // The layout has to load before RefreshRoomCell, because loading it is what fills the widget
    // pointers; in the other order the texts would be skipped as null labels.
    if (!AddCCBNode(type == eTYPE_POPUP ? m_strPopupCCBPath : m_strLobbyCCBPath))
        return false;
    m_spRoom = room;
    RefreshRoomCell();
    SetState(eSTATE_NORMAL);
    return true;
}

void CRoomCellLayerAbstract::RefreshRoomCell()
{
    // The cast gives null both for a missing room and for a room of another class. The tile then
    // keeps what the layout shows, and Init still succeeds.
    const storage::CTpRoom* room = dynamic_cast<const storage::CTpRoom*>(m_spRoom.get());
    if (!room)
        return;
    // Room id 47 gives 47 % 20 = 7, so the number is 150007 and the files are 150007.png and
    // 150007_title.png in the folder of the cell's type.
    const int picture = room->GetRid() % kPicturesPerSet + kPictureBase;
    const std::string folder = "media/" + Config::s_strCommonImgFolderName;
    const std::string set = m_eType == eTYPE_POPUP ? "/popup/3ai_Lobby_Friend/" : "/3_Lobby_room/";
    utils::CCommonUtil::SetSpriteTexture(m_pRoomImageSprite, Picture(folder + set + "%d.png", picture), "");
    utils::CCommonUtil::SetSpriteTexture(m_pRoomNameSprite, Picture(folder + set + "%d_title.png", picture), "");
    // This one flag picks captions and values together: bet and fee for a sit-and-go room, buy-in
    // and small/big blind for any other type.
    const bool sitAndGo = room->GetType() == kSitAndGoRoom;
    if (m_pDesc1TitleLabel)
    {
        m_pDesc1TitleLabel->setString(sitAndGo ? "BET" : "BUY IN");
        if (m_pDesc2TitleLabel)
            m_pDesc2TitleLabel->setString(sitAndGo ? "FEE" : "BLINDS");
    }
    if (m_pDesc1Label)
        m_pDesc1Label->setString(Amount(room->GetBuyIn()));
    if (m_pDesc2Label)
        m_pDesc2Label->setString(sitAndGo ? Amount(room->GetFee())
                                          : Amount(room->GetSmallBlind()) + "/" + Amount(room->GetBigBlind()));
}

void CRoomCellLayerAbstract::OnButtonPressed(engine::Object*, unsigned int events)
{
    // The events are tested as bits and the first match wins, so one call changes the look at most
    // once. Dragging off the button restores the normal look and dragging back selects it again.
    if (events & engine::Control::kEventTouchDown)
    {
        QV_LOG_DEBUG("CRoomCellLayerAbstract::OnRoomBtnPressedDown - eSTATE_SELECTED");
        SetState(eSTATE_SELECTED);
    }
    else if (events & engine::Control::kEventTouchDragEnter)
        SetState(eSTATE_SELECTED);
    else if (events & engine::Control::kEventTouchDragExit)
        SetState(eSTATE_NORMAL);
    else if (events & engine::Control::kEventTouchUpInside)
    {
        // The look is reset before the listener is told, so nothing in this method touches the
        // cell after the listener has run. The cell is passed in place of the inner button, which
        // lets the listener get at the room through GetGameRoom.
        SetState(eSTATE_NORMAL);
        if (m_pListener)
            m_pListener->OnButtonPressed(this, events);
    }
}

engine::MenuHandler CRoomCellLayerAbstract::onResolveMenuItemSelector(engine::Object* target, const char* name)
{
    return CTableCellLayer::onResolveMenuItemSelector(target, name);
}

engine::ControlHandler CRoomCellLayerAbstract::onResolveControlSelector(engine::Object* target, const char* name)
{
    // The string has to match the selector name in the layout exactly; other names and other
    // targets are left to the base class.
    if (target == this && std::strcmp(name, "OnRoomBtnPressed") == 0)
        return engine::controlHandler(this, &CRoomCellLayerAbstract::OnButtonPressed);
    return CTableCellLayer::onResolveControlSelector(target, name);
}

bool CRoomCellLayerAbstract::onAssignMember(engine::Object* target, const char* name, engine::Node* node)
{
    // Each string is the node's name in the layout. A node that a layout does not have leaves its
    // pointer null, which is why RefreshRoomCell tests the labels before it writes to them.
    ENGINE_BIND_MEMBER(target, name, node, "RoomImageSprite", engine::Sprite, m_pRoomImageSprite);
    ENGINE_BIND_MEMBER(target, name, node, "RoomNameSprite", engine::Sprite, m_pRoomNameSprite);
    ENGINE_BIND_MEMBER(target, name, node, "Desc1Label", CLabel, m_pDesc1Label);
    ENGINE_BIND_MEMBER(target, name, node, "Desc2Label", CLabel, m_pDesc2Label);
    ENGINE_BIND_MEMBER(target, name, node, "Desc1TitleLabel", CLabel, m_pDesc1TitleLabel);
    ENGINE_BIND_MEMBER(target, name, node, "Desc2TitleLabel", CLabel, m_pDesc2TitleLabel);
    return CTableCellLayer::onAssignMember(target, name, node);
}

}} // namespace QVTemplate::ui
