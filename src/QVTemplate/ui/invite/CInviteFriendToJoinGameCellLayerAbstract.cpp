/*
 * Shows one friend as a list row. Init loads the layout, onAssignMember picks up the named nodes
 * during that load, and the player's figures are then written into whichever nodes were found. A
 * touch on the row's control goes to a single listener and does not change the check mark; that is
 * done from outside through SetCheckBoxStatus.
 */
#include "QVTemplate/ui/invite/CInviteFriendToJoinGameCellLayerAbstract.h"

#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/base/picture/CProfilePicSprite.h"
#include "QVTemplate/ui/popup/ListCells.h"
#include "QVTemplate/ui/society/CPlayerCardLayer.h"
#include "QVTemplate/utils/CStringUtil.h"
#include "engine/nodes/Sprite.h"

#include <cstring>

namespace QVTemplate { namespace ui {

std::string CInviteFriendToJoinGameCellLayerAbstract::s_strCCBPath = "ccb/InviteFriendToJoinGameCell.ccbi";

CInviteFriendToJoinGameCellLayerAbstract::CInviteFriendToJoinGameCellLayerAbstract(const storage::CPlayer& player)
    : m_player(player),
      m_pListener(nullptr),
      m_bChecked(false),
      m_pProfilePicSprite(nullptr),
      m_pUnCheckSprite(nullptr),
      m_pCheckSprite(nullptr),
      m_pPlayerNameLabel(nullptr),
      m_pLevelCountLabel(nullptr),
      m_pChipsCountLabel(nullptr),
      m_pGoldCountLabel(nullptr)
{
}

CInviteFriendToJoinGameCellLayerAbstract::~CInviteFriendToJoinGameCellLayerAbstract()
{
    // The row holds a reference to each bound node and gives it back here. The player is a plain
    // value and the listener is not owned, so neither needs releasing.
    QV_RELEASE_MEMBER(m_pProfilePicSprite);
    QV_RELEASE_MEMBER(m_pUnCheckSprite);
    QV_RELEASE_MEMBER(m_pCheckSprite);
    QV_RELEASE_MEMBER(m_pPlayerNameLabel);
    QV_RELEASE_MEMBER(m_pLevelCountLabel);
    QV_RELEASE_MEMBER(m_pChipsCountLabel);
    QV_RELEASE_MEMBER(m_pGoldCountLabel);
}

CInviteFriendToJoinGameCellLayerAbstract* CInviteFriendToJoinGameCellLayerAbstract::MakeLayer(
    const storage::CPlayer& player)
{
    return MakeRowFrom<CInviteFriendToJoinGameCellLayerAbstract>(player);
}

bool CInviteFriendToJoinGameCellLayerAbstract::Init()
{
    if (!CBaseLayer::Init())
        return false;
    // The layout must be loaded first: until then the widget members are null and there is nothing
    // to fill.
    AddCCBNode(s_strCCBPath);
    FillPlayerFigures(m_player, m_pProfilePicSprite, m_pPlayerNameLabel, m_pChipsCountLabel, m_pGoldCountLabel);
    // The level is written separately because the level label is not among those handed to
    // FillPlayerFigures.
    if (m_pLevelCountLabel)
        m_pLevelCountLabel->setString(utils::CStringUtil::IntToString(m_player.GetLvl()));
    return true;
}

void CInviteFriendToJoinGameCellLayerAbstract::SetCheckBoxStatus(bool checked)
{
    // Repeating the current state does nothing. A new row starts as unchecked, so until the first
    // change to true the sprites keep the visibility the layout gave them.
    if (checked == m_bChecked)
        return;
    m_bChecked = checked;
    if (m_pCheckSprite)
        m_pCheckSprite->setVisible(checked);
    if (m_pUnCheckSprite)
        m_pUnCheckSprite->setVisible(!checked);
}

void CInviteFriendToJoinGameCellLayerAbstract::SetTagToCheckBoxSprite(long long tag)
{
    // Both sprites get the same tag, so it can be read from whichever one is showing. The value
    // has to fit in an int.
    if (m_pCheckSprite)
        m_pCheckSprite->setTag(static_cast<int>(tag));
    if (m_pUnCheckSprite)
        m_pUnCheckSprite->setTag(static_cast<int>(tag));
}

void CInviteFriendToJoinGameCellLayerAbstract::OnButtonPressed(engine::Object* /*sender*/, unsigned int tag)
{
    // The row replaces the touched control as sender, which lets one listener serve many rows and
    // still know which was touched.
    if (m_pListener)
        m_pListener->OnButtonPressed(this, tag);
}

engine::ControlHandler CInviteFriendToJoinGameCellLayerAbstract::onResolveControlSelector(engine::Object* target,
                                                                                          const char* name)
{
    // The control's event bits are dropped and the tag passed on is 0, so the listener must tell
    // rows apart by sender, not by tag.
    if (target == this && std::strcmp(name, "OnButtonPressed") == 0)
        return [this](engine::Object* sender, unsigned int) { OnButtonPressed(sender, 0); };
    return CBaseLayer::onResolveControlSelector(target, name);
}

bool CInviteFriendToJoinGameCellLayerAbstract::onAssignMember(engine::Object* target, const char* name,
                                                              engine::Node* node)
{
    // The names must match those in the layout. A name not bound here is offered to the base
    // class.
    ENGINE_BIND_MEMBER(target, name, node, "ProfilePicSprite", CProfilePicSprite, m_pProfilePicSprite);
    ENGINE_BIND_MEMBER(target, name, node, "UnCheckSprite", engine::Sprite, m_pUnCheckSprite);
    ENGINE_BIND_MEMBER(target, name, node, "CheckSprite", engine::Sprite, m_pCheckSprite);
    ENGINE_BIND_MEMBER(target, name, node, "PlayerNameLabel", CLabel, m_pPlayerNameLabel);
    ENGINE_BIND_MEMBER(target, name, node, "LevelCountLabel", CLabel, m_pLevelCountLabel);
    ENGINE_BIND_MEMBER(target, name, node, "ChipsCountLabel", CLabel, m_pChipsCountLabel);
    ENGINE_BIND_MEMBER(target, name, node, "GoldCountLabel", CLabel, m_pGoldCountLabel);
    return CBaseLayer::onAssignMember(target, name, node);
}

}} // namespace QVTemplate::ui
