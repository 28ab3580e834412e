/*
 * Shows one cross-promotion campaign with its text, an icon and an answer button, and passes
 * presses to a listener. The campaign is given to the constructor, and Init loads the layout and
 * fills the bound nodes from it. The icon has two sources: a bundled file chosen by app id, then a
 * picture loaded from a URL. Either may be missing without making Init fail.
 */
#include "QVTemplate/ui/popup/CXSPopupAbstract.h"

#include <cstring>
#include <iostream>

#include "QVTemplate/ui/base/Autoreleased.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/base/menu/CMenuItemImage.h"
#include "QVTemplate/ui/base/picture/CUrlSprite.h"
#include "QVTemplate/ui/popup/CMoreGamesPopupCellAbstract.h"
#include "QVTemplate/ui/popup/MenuTagHandler.h"
#include "QVTemplate/utils/CCommonUtil.h"
#include "app/Config.h"

namespace QVTemplate { namespace ui {

std::string CXSPopupAbstract::s_strCCBPath = "ccb/XSPopup.ccbi";
// Ends with a slash because LocalIcon appends the file name directly.
const char* const CXSPopupAbstract::kIconFolder = "media/common/icons/357x356/";

namespace {

// The apps of the house with an icon of their own: target app id, icon file.
const struct
{
    int appId;
    // A file name only; LocalIcon puts the folder in front.
    const char* icon;
} kIcons[] = {
    {101, "app_101.png"}, {102, "app_102.png"}, {103, "app_103.png"}, {104, "app_104.png"},
    {105, "app_105.png"}, {106, "app_106.png"}, {107, "app_107.png"}, {108, "app_108.png"},
    {109, "app_109.png"}, {110, "app_110.png"}, {111, "app_111.png"}, {112, "app_112.png"},
};

} // namespace

// App id 103 gives media/common/icons/357x356/app_103.png. An id outside the table gives an empty
// string, which Init takes as no bundled icon.
std::string CXSPopupAbstract::LocalIcon(int targetAppId)
{
    // A linear search returns the first match, so a duplicate id further down would have no
    // effect. A new app needs a row here and its file in the icon folder.
    for (const auto& row : kIcons)
        if (row.appId == targetAppId)
            return std::string(kIconFolder) + row.icon;
    return std::string();
}

std::string CXSPopupAbstract::PictureUrl(const std::string& path)
{
    // The path comes from the campaign reply: the more-games cell's rule holds here too, so both
    // show the same picture and neither fetches from another host.
    return CMoreGamesPopupCellAbstract::PictureUrl(Config::s_strXSUrl, path);
}

CXSPopupAbstract* CXSPopupAbstract::MakePopup(const XSECampaign& campaign)
{
    CXSPopupAbstract* popup = new CXSPopupAbstract(campaign);
    // The constructor has already stored the campaign, so Init can take no arguments and still
    // fill the popup.
    return AutoreleasedIf(popup, popup->Init());
}

CXSPopupAbstract::CXSPopupAbstract(const XSECampaign& campaign)
    : m_campaign(campaign),
      m_pDescLabel(nullptr),
      m_pTitleLabel(nullptr),
      m_pIconSprite(nullptr),
      m_pYesBtn(nullptr),
      m_pNoBtn(nullptr),
      m_pListener(nullptr)
{
}

CXSPopupAbstract::~CXSPopupAbstract()
{
    QV_RELEASE_MEMBER(m_pDescLabel);
    QV_RELEASE_MEMBER(m_pTitleLabel);
    QV_RELEASE_MEMBER(m_pIconSprite);
    QV_RELEASE_MEMBER(m_pYesBtn);
    QV_RELEASE_MEMBER(m_pNoBtn);
}

bool CXSPopupAbstract::Init()
{
    // The nodes filled below are bound during AddCCBNode, so nothing can be set before it
    // succeeds.
    if (!CPopupLayer::Init() || !AddCCBNode(s_strCCBPath))
        return false;
    if (m_pDescLabel)
        m_pDescLabel->setString(m_campaign.camDesc);
    // The title is this game's own name; the promoted app's texts go to the description and the
    // yes button.
    if (m_pTitleLabel)
        m_pTitleLabel->setString(Config::s_strProjectName);
    // The bundled icon is set before the download is requested, so that the campaign's picture can
    // replace it and not the reverse. With no usable URL the bundled icon stays.
    const std::string icon = LocalIcon(m_campaign.tappId);
    if (!icon.empty())
        utils::CCommonUtil::SetSpriteTexture(m_pIconSprite, icon, "");
    // An empty URL means the campaign has no usable picture. That is logged and the popup still
    // opens.
    const std::string url = PictureUrl(m_campaign.tappImg);
    if (!url.empty())
    {
        if (m_pIconSprite)
            m_pIconSprite->LoadUrlImage(url);
    }
    else
        std::cout << "CXSPopupAbstract strImgPath incorrect." << std::endl;
    // The campaign's name becomes the button's caption. The no button keeps the caption from the
    // layout.
    if (m_pYesBtn)
        m_pYesBtn->SetLabelString(m_campaign.camName);
    return true;
}

void CXSPopupAbstract::OnButtonPressed(engine::Object* sender, unsigned int tag)
{
    // The popup does not close itself here or open the promoted app; acting on the answer is left
    // to the listener.
    if (m_pListener)
        m_pListener->OnButtonPressed(sender, tag);
}

engine::MenuHandler CXSPopupAbstract::onResolveMenuItemSelector(engine::Object* target, const char* name)
{
    // The layout must use this exact name on a menu item for its press to reach the listener;
    // other names get no handler.
    if (target == this && std::strcmp(name, "OnButtonPressed") == 0)
        return MenuTagHandler<CXSPopupAbstract>(this, &CXSPopupAbstract::OnButtonPressed);
    return nullptr;
}

engine::ControlHandler CXSPopupAbstract::onResolveControlSelector(engine::Object* target, const char* name)
{
    // No control handlers are added here, so names are left to the base popup.
    return CPopupLayer::onResolveControlSelector(target, name);
}

bool CXSPopupAbstract::onAssignMember(engine::Object* target, const char* name, engine::Node* node)
{
    ENGINE_BIND_MEMBER(target, name, node, "DescLabel", CLabel, m_pDescLabel);
    ENGINE_BIND_MEMBER(target, name, node, "TitleLabel", CLabel, m_pTitleLabel);
    // Bound as CUrlSprite because Init calls LoadUrlImage on it; a plain sprite in the layout
    // would not fit.
    ENGINE_BIND_MEMBER(target, name, node, "IconSprite", CUrlSprite, m_pIconSprite);
    ENGINE_BIND_MEMBER(target, name, node, "YesBtn", CMenuItemImage, m_pYesBtn);
    ENGINE_BIND_MEMBER(target, name, node, "NoBtn", CMenuItemImage, m_pNoBtn);
    // Names not taken above are reported as unassigned, without asking the base popup.
    return false;
}

}} // namespace QVTemplate::ui
