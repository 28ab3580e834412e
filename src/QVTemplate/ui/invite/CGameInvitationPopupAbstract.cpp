/*
 * Fills a table invitation popup and passes its button presses on. Init loads the layout, which
 * binds the labels and sprites through onAssignMember; UpdateLayer then writes the inviter, room
 * and minimum into them. Presses go through OnButtonPressed to a borrowed listener that is set
 * separately from Init. Bound members are checked before use, so a layout without one of them just
 * leaves that part out.
 */
#include "QVTemplate/ui/invite/CGameInvitationPopupAbstract.h"

#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/base/picture/CProfilePicSprite.h"
#include "QVTemplate/ui/popup/MenuTagHandler.h"
#include "QVTemplate/utils/CStringUtil.h"
#include "app/Config.h"
#include "engine/nodes/Sprite.h"

#include <cstring>

namespace QVTemplate { namespace ui {

std::string CGameInvitationPopupAbstract::s_strCCBPath = "ccb/GameInvitationPopup.ccbi";

namespace
{
// The texts carry one "%s"; what is put in is shown as it stands.
std::string Fill(const std::string& format, const std::string& value)
{
    // Only the first marker is replaced, and the inserted value is not searched again, so a player
    // name containing "%s" is shown literally. With "Hi %s!" and "Ann" the marker is at 3: "Hi " +
    // "Ann" + the rest from 5 gives "Hi Ann!". A format without a marker is returned as it is, and
    // the value is dropped.
    const std::string::size_type at = format.find("%s");
    if (at == std::string::npos)
        return format;
    return format.substr(0, at) + value + format.substr(at + 2);
}
} // namespace

CGameInvitationPopupAbstract::CGameInvitationPopupAbstract()
    : m_pDesc1Label(nullptr),
      m_pDesc2Label(nullptr),
      m_pDesc3Label(nullptr),
      m_pProfilePicSprite(nullptr),
      m_pChipSprite(nullptr),
      m_pGoldSprite(nullptr),
      m_pListener(nullptr)
{
}

CGameInvitationPopupAbstract::~CGameInvitationPopupAbstract()
{
    // Gives back the references held by the bound members. The listener is not among them, because
    // the popup does not own it.
    QV_RELEASE_MEMBER(m_pDesc1Label);
    QV_RELEASE_MEMBER(m_pDesc2Label);
    QV_RELEASE_MEMBER(m_pDesc3Label);
    QV_RELEASE_MEMBER(m_pProfilePicSprite);
    QV_RELEASE_MEMBER(m_pChipSprite);
    QV_RELEASE_MEMBER(m_pGoldSprite);
}

CGameInvitationPopupAbstract* CGameInvitationPopupAbstract::MakePopup()
{
    return CBaseLayer::MakeLayer<CGameInvitationPopupAbstract>();
}

bool CGameInvitationPopupAbstract::Init()
{
    if (!CPopupLayer::Init())
        return false;
    // The members bound here are null until the layout has loaded, so an UpdateLayer call before
    // Init would show nothing.
    AddCCBNode(s_strCCBPath);
    return true;
}

// Can be called again to show another invitation. The texts are then overwritten, but a null
// inviter or an empty picture id leaves the picture that is already there.
void CGameInvitationPopupAbstract::UpdateLayer(Poco::SharedPtr<storage::CPlayer> inviter, std::string roomName,
                                               long long minimumRequirement, int /*gambleId*/)
{
    // A picture id that is not a Facebook id keeps the layout's picture.
    if (inviter && !inviter->GetPicFbid().empty() && m_pProfilePicSprite)
        m_pProfilePicSprite->LoadFbPicImage(inviter->GetPicFbid());
    // Without an inviter the name becomes an empty string, so the sentence still appears with
    // nothing in the marker's place.
    if (m_pDesc1Label)
        m_pDesc1Label->setString(Fill(Config::s_strMsgGameInviteDesc1, inviter ? inviter->GetName() : std::string()));
    if (m_pDesc2Label)
        m_pDesc2Label->setString(roomName);
    // The number is turned into its abbreviated text first, because Fill inserts strings only.
    if (m_pDesc3Label)
        m_pDesc3Label->setString(Fill(Config::s_strMsgGameInviteDesc3,
                                      utils::CStringUtil::FormatNumber(minimumRequirement,
                                                                       utils::eFORMAT_NUMBER_ABBREVIATED, 1, 10, 1000)));
    // The chip picture is turned on by every update; the gold picture keeps the visibility it
    // already has.
    if (m_pChipSprite)
        m_pChipSprite->setVisible(true);
}

// Passes the sender and tag on unchanged and does not close the popup itself; acting on the choice
// is left to the listener. Without a listener the press is dropped.
void CGameInvitationPopupAbstract::OnButtonPressed(engine::Object* sender, unsigned int tag)
{
    if (m_pListener)
        m_pListener->OnButtonPressed(sender, tag);
}

engine::MenuHandler CGameInvitationPopupAbstract::onResolveMenuItemSelector(engine::Object* target, const char* name)
{
    // Only selectors aimed at this popup are taken here; everything else goes to the base class.
    if (target == this && std::strcmp(name, "OnButtonPressed") == 0)
        return MenuTagHandler<CGameInvitationPopupAbstract>(
            this, &CGameInvitationPopupAbstract::OnButtonPressed);
    return CPopupLayer::onResolveMenuItemSelector(target, name);
}

bool CGameInvitationPopupAbstract::onAssignMember(engine::Object* target, const char* name, engine::Node* node)
{
    ENGINE_BIND_MEMBER(target, name, node, "Desc1Label", CLabel, m_pDesc1Label);
    ENGINE_BIND_MEMBER(target, name, node, "Desc2Label", CLabel, m_pDesc2Label);
    ENGINE_BIND_MEMBER(target, name, node, "Desc3Label", CLabel, m_pDesc3Label);
    ENGINE_BIND_MEMBER(target, name, node, "ProfilePicSprite", CProfilePicSprite, m_pProfilePicSprite);
    ENGINE_BIND_MEMBER(target, name, node, "ChipSprite", engine::Sprite, m_pChipSprite);
    ENGINE_BIND_MEMBER(target, name, node, "GoldSprite", engine::Sprite, m_pGoldSprite);
    return CPopupLayer::onAssignMember(target, name, node);
}

}} // namespace QVTemplate::ui
