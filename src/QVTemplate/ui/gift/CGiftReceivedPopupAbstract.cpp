/*
 * Builds the popup for a gift that has arrived, filling the picture, the sender's photo and the
 * message from plain values instead of stored records. Init loads the layout before it touches any
 * node, since the sprites and labels are bound while the layout is read. A button press enters
 * through OnButtonPressed and leaves through the listener, if one is set.
 */
#include "QVTemplate/ui/gift/CGiftReceivedPopupAbstract.h"

#include <cstring>

#include "QVTemplate/ui/base/Autoreleased.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/base/menu/CMenuItemImage.h"
#include "QVTemplate/ui/base/picture/CProfilePicSprite.h"
#include "QVTemplate/ui/gift/GiftImagePath.h"
#include "QVTemplate/ui/popup/MenuTagHandler.h"
#include "QVTemplate/utils/CCommonUtil.h"
#include "app/Config.h"
#include "engine/nodes/Sprite.h"

namespace QVTemplate { namespace ui {

std::string CGiftReceivedPopupAbstract::s_strCCBPath = "ccb/GiftReceivedPopup.ccbi";

CGiftReceivedPopupAbstract* CGiftReceivedPopupAbstract::MakePopup(long long itemId, const std::string& facebookId,
                                                                  const std::string& message)
{
    auto* popup = new CGiftReceivedPopupAbstract();
    // Init runs before AutoreleasedIf is entered, so its result is what decides whether the caller
    // gets the popup.
    return AutoreleasedIf(popup, popup->Init(itemId, facebookId, message));
}

// The placeholders are %lld because the item id is a long long here. The format and the argument
// type must change together, as a printf-style call cannot convert between them.
CGiftReceivedPopupAbstract::CGiftReceivedPopupAbstract()
    : m_strImagePathFormat("media/" + Config::s_strCommonImgFolderName + "/common/gift/%lld/%lld_1.png"),
      m_pGiftSprite(nullptr),
      m_pProfilePicSprite(nullptr),
      m_pTitleLabel(nullptr),
      m_pMessageLabel(nullptr),
      m_pSendBackBtn(nullptr),
      m_pListener(nullptr)
{
}

CGiftReceivedPopupAbstract::~CGiftReceivedPopupAbstract()
{
    // The listener is missing from this group because the popup holds no ownership of it.
    QV_RELEASE_MEMBER(m_pGiftSprite);
    QV_RELEASE_MEMBER(m_pProfilePicSprite);
    QV_RELEASE_MEMBER(m_pTitleLabel);
    QV_RELEASE_MEMBER(m_pMessageLabel);
    QV_RELEASE_MEMBER(m_pSendBackBtn);
}

bool CGiftReceivedPopupAbstract::Init(long long itemId, const std::string& facebookId, const std::string& message)
{
    if (!CPopupLayer::Init() || !AddCCBNode(s_strCCBPath))
        return false;
    utils::CCommonUtil::SetSpriteTexture(m_pGiftSprite, GiftImagePath(m_strImagePathFormat, itemId), std::string());
    // With an empty sender id no photo is requested, and the sprite keeps what the layout gave it.
    // The other parts of the popup are still filled.
    if (m_pProfilePicSprite && !facebookId.empty())
        m_pProfilePicSprite->LoadFbPicImage(facebookId);
    if (m_pMessageLabel)
        m_pMessageLabel->setString(message);
    return true;
}

void CGiftReceivedPopupAbstract::OnButtonPressed(engine::Object* sender, unsigned int tag)
{
    if (m_pListener)
        m_pListener->OnButtonPressed(sender, tag);
}

engine::MenuHandler CGiftReceivedPopupAbstract::onResolveMenuItemSelector(engine::Object* target, const char* name)
{
    if (target == this && std::strcmp(name, "OnButtonPressed") == 0)
        return MenuTagHandler(this, &CGiftReceivedPopupAbstract::OnButtonPressed);
    return CPopupLayer::onResolveMenuItemSelector(target, name);
}

// The title label and the send-back button are bound but not changed by Init, so they appear as
// the layout defines them unless a caller uses the getters.
bool CGiftReceivedPopupAbstract::onAssignMember(engine::Object* target, const char* name, engine::Node* node)
{
    ENGINE_BIND_MEMBER(target, name, node, "GiftSprite", engine::Sprite, m_pGiftSprite);
    ENGINE_BIND_MEMBER(target, name, node, "ProfilePicSprite", CProfilePicSprite, m_pProfilePicSprite);
    ENGINE_BIND_MEMBER(target, name, node, "TitleLabel", CLabel, m_pTitleLabel);
    ENGINE_BIND_MEMBER(target, name, node, "MessageLabel", CLabel, m_pMessageLabel);
    ENGINE_BIND_MEMBER(target, name, node, "SendBackBtn", CMenuItemImage, m_pSendBackBtn);
    return CPopupLayer::onAssignMember(target, name, node);
}

}} // namespace QVTemplate::ui
