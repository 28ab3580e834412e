/*
 * Loads the popup's layout, binds its scroll view and send button, and passes menu presses with
 * their tags to one listener. It holds no friends and makes no decisions itself; the scroll view
 * is handed out through a getter to be filled from outside.
 */
#include "QVTemplate/ui/invite/CInviteFriendToJoinGamePopupAbstract.h"

#include "QVTemplate/ui/base/menu/CMenuItemImage.h"
#include "QVTemplate/ui/popup/MenuTagHandler.h"
#include "engine/ui/ScrollView.h"

#include <cstring>

namespace QVTemplate { namespace ui {

std::string CInviteFriendToJoinGamePopupAbstract::s_strCCBPath = "ccb/InviteFriendToJoinGamePopup.ccbi";

CInviteFriendToJoinGamePopupAbstract::CInviteFriendToJoinGamePopupAbstract()
    : m_pScrollView(nullptr), m_pSendInvitationBtn(nullptr), m_pListener(nullptr)
{
}

CInviteFriendToJoinGamePopupAbstract::~CInviteFriendToJoinGamePopupAbstract()
{
    // The delegate is cleared before the reference is given up: the scroll view may live on under
    // another holder and must not call a delegate that has gone.
    if (m_pScrollView)
        m_pScrollView->setDelegate(nullptr);
    QV_RELEASE_MEMBER(m_pScrollView);
    QV_RELEASE_MEMBER(m_pSendInvitationBtn);
}

CInviteFriendToJoinGamePopupAbstract* CInviteFriendToJoinGamePopupAbstract::MakePopup()
{
    return CBaseLayer::MakeLayer<CInviteFriendToJoinGamePopupAbstract>();
}

bool CInviteFriendToJoinGamePopupAbstract::Init()
{
    if (!CPopupLayer::Init())
        return false;
    AddCCBNode(s_strCCBPath);
    return true;
}

void CInviteFriendToJoinGamePopupAbstract::SetSendInvitationButtonVisible(bool visible)
{
    if (m_pSendInvitationBtn)
        m_pSendInvitationBtn->setVisible(visible);
}

void CInviteFriendToJoinGamePopupAbstract::OnButtonPressed(engine::Object* sender, unsigned int tag)
{
    // The sender goes on unchanged, unlike in the friend row, and the tag tells the listener which
    // button was pressed.
    if (m_pListener)
        m_pListener->OnButtonPressed(sender, tag);
}

engine::MenuHandler CInviteFriendToJoinGamePopupAbstract::onResolveMenuItemSelector(engine::Object* target,
                                                                                    const char* name)
{
    // All buttons wired to this one name share the method, so a new button needs only its own tag
    // in the layout. Other names go on to CPopupLayer.
    if (target == this && std::strcmp(name, "OnButtonPressed") == 0)
        return MenuTagHandler<CInviteFriendToJoinGamePopupAbstract>(
            this, &CInviteFriendToJoinGamePopupAbstract::OnButtonPressed);
    return CPopupLayer::onResolveMenuItemSelector(target, name);
}

bool CInviteFriendToJoinGamePopupAbstract::onAssignMember(engine::Object* target, const char* name,
                                                          engine::Node* node)
{
    // Both members stay null if the layout has no node of that name, which is why their users test
    // them.
    ENGINE_BIND_MEMBER(target, name, node, "ScrollView", engine::ScrollView, m_pScrollView);
    ENGINE_BIND_MEMBER(target, name, node, "SendInvitationBtn", CMenuItemImage, m_pSendInvitationBtn);
    return CPopupLayer::onAssignMember(target, name, node);
}

}} // namespace QVTemplate::ui
