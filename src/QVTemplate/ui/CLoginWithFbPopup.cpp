/*
 * Builds a popup that offers a Facebook log-in or link with a chip reward and forwards its button
 * presses. Init loads the layout, which binds the members, then puts the reward into the message
 * and picks the button that suits the account.
 */
#include "QVTemplate/ui/CLoginWithFbPopup.h"

#include <cstring>

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/controller/IStandardViewEvent.h"
#include "QVTemplate/ui/base/Autoreleased.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/base/menu/CMenuItemImage.h"
#include "QVTemplate/ui/popup/MenuTagHandler.h"
#include "QVTemplate/utils/CStringUtil.h"
#include "app/Config.h"

namespace QVTemplate { namespace ui {

std::string CLoginWithFbPopup::s_strCCBPath = "ccb/LoginWithFbPopup.ccbi";

CLoginWithFbPopup* CLoginWithFbPopup::MakePopup(bool isNew, long long incentive)
{
    auto* popup = new CLoginWithFbPopup();
    return AutoreleasedIf(popup, popup->Init(isNew, incentive));
}

CLoginWithFbPopup::CLoginWithFbPopup()
    : m_pMessageLabel(nullptr), m_pFbLoginBtn(nullptr), m_pFbLinkBtn(nullptr), m_pListener(nullptr)
{
}

CLoginWithFbPopup::~CLoginWithFbPopup()
{
    QV_RELEASE_MEMBER(m_pMessageLabel);
    QV_RELEASE_MEMBER(m_pFbLoginBtn);
    QV_RELEASE_MEMBER(m_pFbLinkBtn);
}

bool CLoginWithFbPopup::Init(bool isNew, long long incentive)
{
    if (!CPopupLayer::Init())
        return false;
    // Here an unreadable layout makes the whole popup fail, so MakePopup gives null.
    if (!AddCCBNode(s_strCCBPath))
        return false;
    std::string message = Config::s_strMsgLoginWithFbDesc;
    const size_t at = message.find("%s");
    // Replaces the first %s only; the 2 is the length of that marker. If the amount is formatted
    // as 500, "Get %s chips" becomes "Get 500 chips". A text without the marker is shown
    // unchanged, and an incentive of zero is inserted like any other.
    if (at != std::string::npos)
        message.replace(at, 2, utils::CStringUtil::FormatNumber(incentive, utils::eFORMAT_NUMBER_FULL, 1, 10, 1000));
    if (m_pMessageLabel)
        m_pMessageLabel->setString(message);
    QV_LOG(::QVFramework::IQVLogger::LOG_LEVEL_TRACE, isNew ? "Act is New." : "Act is Old.");
    // Just one of the two buttons is shown: log-in when isNew is true, link when it is false.
    if (m_pFbLoginBtn)
        m_pFbLoginBtn->setVisible(isNew);
    if (m_pFbLinkBtn)
        m_pFbLinkBtn->setVisible(!isNew);
    return true;
}

void CLoginWithFbPopup::OnButtonPressed(engine::Object* sender, unsigned int tag)
{
    // The listener is null until SetViewEventListener is called, and presses before that are
    // dropped.
    if (m_pListener)
        m_pListener->OnButtonPressed(sender, tag);
}

engine::MenuHandler CLoginWithFbPopup::onResolveMenuItemSelector(engine::Object* target, const char* name)
{
    if (target == this && std::strcmp(name, "OnButtonPressed") == 0)
        return MenuTagHandler<CLoginWithFbPopup>(this, &CLoginWithFbPopup::OnButtonPressed);
    return CPopupLayer::onResolveMenuItemSelector(target, name);
}

// Runs during AddCCBNode, so these members are usable only after that call in Init.
bool CLoginWithFbPopup::onAssignMember(engine::Object* target, const char* name, engine::Node* node)
{
    ENGINE_BIND_MEMBER(target, name, node, "MessageLabel", CLabel, m_pMessageLabel);
    ENGINE_BIND_MEMBER(target, name, node, "FbLoginBtn", CMenuItemImage, m_pFbLoginBtn);
    ENGINE_BIND_MEMBER(target, name, node, "FbLinkBtn", CMenuItemImage, m_pFbLinkBtn);
    return CPopupLayer::onAssignMember(target, name, node);
}

}} // namespace QVTemplate::ui
