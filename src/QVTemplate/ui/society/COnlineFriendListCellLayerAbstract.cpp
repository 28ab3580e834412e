/*
 * Fills one row for a friend and decides whether its join button may be used. Init loads the
 * layout, keeps the ids and the room description, writes the texts and then checks the table, the
 * buy-in and the game type. A press hands the kept values to the controller of the running scene.
 * That controller is looked up at each use and not stored, so a row holds no pointer to it and
 * must cope with there being none.
 */
#include "QVTemplate/ui/society/COnlineFriendListCellLayerAbstract.h"

#include "QVTemplate/ui/base/menu/CMenuItemImage.h"
#include "QVTemplate/ui/base/picture/CProfilePicSprite.h"
#include "QVTemplate/ui/popup/ListCells.h"
#include "QVTemplate/ui/scene/COnlineFriendSceneAbstract.h"
#include "QVTemplate/ui/scene/SceneParts.h"
#include "engine/ui/Label.h"

#include <cstring>
#include <iostream>

namespace QVTemplate
{
namespace ui
{

namespace
{
// The result may be null, for which both callers test.
Poco::AutoPtr<controller::COnlineFriendListControllerAbstract> RunningController()
{
    return RunningSceneController(&COnlineFriendSceneAbstract::GetOnlineFriendListController);
}
} // namespace

const std::string COnlineFriendListCellLayerAbstract::s_strCCBPath = "ccb/OnlineFriendListCell.ccbi";

// Default of the list layer's s_fpCreateOnlineFriendListCellLayer hook, so its parameter types and
// their order must match that pointer exactly.
COnlineFriendListCellLayerAbstract* CreateOnlineFriendListCellLayer(std::string name, std::string picFbid,
                                                                    std::string roomName,
                                                                    std::string buyInText, int roomId,
                                                                    long long tableId, int gambleId,
                                                                    int roomType, Json::Value room)
{
    return COnlineFriendListCellLayerAbstract::MakeLayer(name, picFbid, roomName, buyInText, roomId, tableId,
                                                         gambleId, roomType, room);
}

COnlineFriendListCellLayerAbstract*
COnlineFriendListCellLayerAbstract::MakeLayer(std::string name, std::string picFbid, std::string roomName,
                                              std::string buyInText, int roomId, long long tableId,
                                              int gambleId, int roomType, Json::Value room)
{
    return MakeRow<COnlineFriendListCellLayerAbstract>(name, picFbid, roomName, buyInText, roomId, tableId, gambleId, roomType, room);
}

COnlineFriendListCellLayerAbstract::~COnlineFriendListCellLayerAbstract()
{
    // Balances the references taken when onAssignMember bound these nodes.
    QV_RELEASE_MEMBER(m_pProfilePicSprite);
    QV_RELEASE_MEMBER(m_pPlayerNameLabel);
    QV_RELEASE_MEMBER(m_pRoomNameLabel);
    QV_RELEASE_MEMBER(m_pChipsLabel);
    QV_RELEASE_MEMBER(m_pJoinTableButton);
}

bool COnlineFriendListCellLayerAbstract::Init(std::string name, std::string picFbid, std::string roomName,
                                              std::string buyInText, int roomId, long long tableId,
                                              int gambleId, int roomType, Json::Value room)
{
    // Loading comes first, since the node pointers used below are filled by the layout. If it
    // fails, the row's values are left at their defaults.
    if (!CBaseLayer::Init() || !AddCCBNode(s_strCCBPath))
        return false;
    // Kept because the press comes long after Init, when the arguments are gone.
    m_iRoomId = roomId;
    m_llTableId = tableId;
    m_iGambleId = gambleId;
    m_iRoomType = roomType;
    m_room = room;
    // Each node is tested on its own, so a layout may leave out a picture or label and the rest is
    // still filled.
    if (m_pProfilePicSprite)
        m_pProfilePicSprite->LoadFbPicImage(picFbid);
    if (m_pPlayerNameLabel)
        m_pPlayerNameLabel->setString(name);
    if (m_pRoomNameLabel)
        m_pRoomNameLabel->setString(roomName);
    if (m_pChipsLabel)
        m_pChipsLabel->setString(buyInText);
    if (m_pJoinTableButton)
    {
        // A table id of 0 or less means there is nothing to join, and the controller is then not
        // asked at all.
        bool joinable = tableId > 0;
        if (joinable)
        {
            Poco::AutoPtr<controller::COnlineFriendListControllerAbstract> controller = RunningController();
            // Without a controller the buy-in cannot be checked and the button stays usable; just
            // a definite no from the check blocks it.
            if (!controller.isNull() && !controller->CheckPlayerCanJoinGameBYBuyIn(roomId))
                joinable = false;
            // This pair is barred even if the buy-in check passed. Gamble id 1 with room type 2
            // stays joinable, and so does gamble id 2 with room type 1.
            if (gambleId == 1 && roomType == 1)
                joinable = false;
        }
        // The button is only switched off here, never on, so a joinable row keeps the state the
        // layout gave it.
        if (!joinable)
            m_pJoinTableButton->setEnabled(false);
    }
    return true;
}

void COnlineFriendListCellLayerAbstract::OnButtonPressed(engine::Object*, unsigned)
{
    // Uses the ids stored by Init. With no controller the press does nothing but write the line
    // below.
    if (Poco::AutoPtr<controller::COnlineFriendListControllerAbstract> controller = RunningController())
        controller->JoinTable(m_iRoomId, m_llTableId, m_iGambleId, m_room);
    std::cout << "COnlineFriendListCellLayerAbstract::OnButtonPressed table " << m_llTableId << std::endl;
}

bool COnlineFriendListCellLayerAbstract::onAssignMember(engine::Object* target, const char* name,
                                                        engine::Node* node)
{
    ENGINE_BIND_MEMBER(target, name, node, "ProfilePicSprite", CProfilePicSprite, m_pProfilePicSprite);
    ENGINE_BIND_MEMBER(target, name, node, "PlayerNameLabel", engine::Label, m_pPlayerNameLabel);
    ENGINE_BIND_MEMBER(target, name, node, "RoomNameLabel", engine::Label, m_pRoomNameLabel);
    ENGINE_BIND_MEMBER(target, name, node, "ChipsLabel", engine::Label, m_pChipsLabel);
    ENGINE_BIND_MEMBER(target, name, node, "JoinTableButton", CMenuItemImage, m_pJoinTableButton);
    return CBaseLayer::onAssignMember(target, name, node);
}

engine::MenuHandler COnlineFriendListCellLayerAbstract::onResolveMenuItemSelector(engine::Object* target,
                                                                                  const char* name)
{
    // The layout names its press method by text, so this string must match the layout file. The
    // lambda adapts the one-argument menu handler to OnButtonPressed, passing 0 as the tag; it
    // captures this and is valid no longer than the row. Other names go to the base class.
    if (target == this && std::strcmp(name, "OnButtonPressed") == 0)
        return [this](engine::Object* s) { OnButtonPressed(s, 0); };
    return CBaseLayer::onResolveMenuItemSelector(target, name);
}

} // namespace ui
} // namespace QVTemplate
