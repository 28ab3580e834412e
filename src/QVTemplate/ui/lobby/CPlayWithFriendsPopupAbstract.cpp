/*
 * Runs the popup in which the player picks a room and, if wanted, a table mode. General buttons go
 * to the listener with their tag, while the two mode buttons only change flags kept here, which
 * the listener's side can read when it needs them. The flags exclude each other, and both being
 * false stands for an open table.
 */
#include "QVTemplate/ui/lobby/CPlayWithFriendsPopupAbstract.h"

#include <cstring>

#include "QVTemplate/controller/IStandardViewEvent.h"
#include "QVTemplate/ui/base/Autoreleased.h"
#include "QVTemplate/ui/base/menu/CMenuItemImage.h"
#include "QVTemplate/ui/base/menu/CRadioMenu.h"
#include "QVTemplate/ui/popup/MenuTagHandler.h"
#include "engine/ui/ScrollView.h"

namespace QVTemplate { namespace ui {

std::string CPlayWithFriendsPopupAbstract::s_strCCBPath = "ccb/PlayWithFriendsPopup.ccbi";

CPlayWithFriendsPopupAbstract* CPlayWithFriendsPopupAbstract::MakePopup(CGameRoomVectorPtr rooms)
{
    CPlayWithFriendsPopupAbstract* popup = new CPlayWithFriendsPopupAbstract();
    // The popup is handed out only if Init succeeded.
    return AutoreleasedIf(popup, popup->Init(rooms));
}

CPlayWithFriendsPopupAbstract::CPlayWithFriendsPopupAbstract()
    : m_pScrollView(nullptr),
      m_pTableModeMenu(nullptr),
      m_pFriendsOnlyButton(nullptr),
      m_pByInvitationButton(nullptr),
      m_bFriendOnly(false),
      m_bInvitationOnly(false),
      m_pListener(nullptr)
{
}

CPlayWithFriendsPopupAbstract::~CPlayWithFriendsPopupAbstract()
{
    // Gives back the references to the bound nodes; the listener is not owned and stays untouched.
    QV_RELEASE_MEMBER(m_pScrollView);
    QV_RELEASE_MEMBER(m_pTableModeMenu);
    QV_RELEASE_MEMBER(m_pFriendsOnlyButton);
    QV_RELEASE_MEMBER(m_pByInvitationButton);
}

bool CPlayWithFriendsPopupAbstract::Init(CGameRoomVectorPtr)
{
    // The menu below is bound while the layout loads, so it cannot be set up earlier.
    if (!CPopupLayer::Init() || !AddCCBNode(s_strCCBPath))
        return false;
    // Neither table mode need be chosen: that is an open table.
    if (m_pTableModeMenu)
        m_pTableModeMenu->SetAllowUnselected(true);
    return true;
}

void CPlayWithFriendsPopupAbstract::OnButtonPressed(engine::Object* sender, unsigned int tag)
{
    if (m_pListener)
        m_pListener->OnButtonPressed(sender, tag);
}

void CPlayWithFriendsPopupAbstract::OnFriendOnlyBtnPressed(engine::Object*, unsigned int)
{
    // A second press switches the mode off again, and either press clears the other mode. From
    // invitation-only, one press here gives friends-only true and invitation-only false; another
    // press leaves both false.
    m_bFriendOnly = !m_bFriendOnly;
    m_bInvitationOnly = false;
}

void CPlayWithFriendsPopupAbstract::OnInvitationBtnPressed(engine::Object*, unsigned int)
{
    // Mirrors the friends-only handler; the two must keep clearing each other's flag so that both
    // are never set by presses.
    m_bInvitationOnly = !m_bInvitationOnly;
    m_bFriendOnly = false;
}

engine::MenuHandler CPlayWithFriendsPopupAbstract::onResolveMenuItemSelector(engine::Object* target, const char* name)
{
    // Only the three names below, on the popup itself, are resolved here; anything else gets an
    // empty handler.
    if (target != this)
        return nullptr;
    if (std::strcmp(name, "OnButtonPressed") == 0)
        return MenuTagHandler(this, &CPlayWithFriendsPopupAbstract::OnButtonPressed);
    if (std::strcmp(name, "OnFriendOnlyBtnPressed") == 0)
        return MenuTagHandler(this, &CPlayWithFriendsPopupAbstract::OnFriendOnlyBtnPressed);
    if (std::strcmp(name, "OnInvitationBtnPressed") == 0)
        return MenuTagHandler(this, &CPlayWithFriendsPopupAbstract::OnInvitationBtnPressed);
    return nullptr;
}

engine::ControlHandler CPlayWithFriendsPopupAbstract::onResolveControlSelector(engine::Object* target, const char* name)
{
    return CPopupLayer::onResolveControlSelector(target, name);
}

bool CPlayWithFriendsPopupAbstract::onAssignMember(engine::Object* target, const char* name, engine::Node* node)
{
    // The bound nodes are kept by reference until the destructor runs.
    ENGINE_BIND_MEMBER(target, name, node, "ScrollView", engine::ScrollView, m_pScrollView);
    ENGINE_BIND_MEMBER(target, name, node, "TableModeMenu", CRadioMenu, m_pTableModeMenu);
    ENGINE_BIND_MEMBER(target, name, node, "FriendsOnlyButton", CMenuItemImage, m_pFriendsOnlyButton);
    ENGINE_BIND_MEMBER(target, name, node, "ByInvitationButton", CMenuItemImage, m_pByInvitationButton);
    // Tells the loader that the name was not taken; the base class is not asked.
    return false;
}

}} // namespace QVTemplate::ui
