/*
 * Offers two ways to invite a friend: the Facebook button goes to the handler, while the message
 * button opens an email directly through the platform's system utilities. Init keeps the borrowed
 * handler and loads the layout, whose buttons are connected by name through
 * onResolveControlSelector. The popup holds no other state of its own.
 */
#include "QVTemplate/ui/invite/CInviteFriendPopupAbstract.h"

#include "QVTemplate/ui/base/Autoreleased.h"
#include "QVTemplate/ui/invite/IInviteFriendPopupControlHandler.h"
#include "QVTemplate/utils/CSystemUtilFactory.h"
#include "QVTemplate/utils/ISystemUtil.h"
#include "app/Config.h"

#include <cstring>

namespace QVTemplate { namespace ui {

std::string CInviteFriendPopupAbstract::s_strCCBPath = "ccb/SocietyInviteFriendPopup.ccbi";

CInviteFriendPopupAbstract::CInviteFriendPopupAbstract() : m_pHandler(nullptr) {}

CInviteFriendPopupAbstract::~CInviteFriendPopupAbstract() = default;

CInviteFriendPopupAbstract* CInviteFriendPopupAbstract::MakePopup(IInviteFriendPopupControlHandler* handler)
{
    auto* popup = new CInviteFriendPopupAbstract();
    return AutoreleasedIf(popup, popup->Init(handler));
}

bool CInviteFriendPopupAbstract::Init(IInviteFriendPopupControlHandler* handler)
{
    if (!CPopupLayer::Init())
        return false;
    // Stored only once the base layer is ready; a null handler is accepted and makes the Facebook
    // button do nothing.
    m_pHandler = handler;
    AddCCBNode(s_strCCBPath);
    return true;
}

void CInviteFriendPopupAbstract::OnFbBtnPressed(engine::Object* /*sender*/, unsigned int /*events*/)
{
    if (m_pHandler)
        m_pHandler->OnFbBtnPressed();
}

void CInviteFriendPopupAbstract::OnMsgBtnPressed(engine::Object* /*sender*/, unsigned int /*events*/)
{
    // Needs no handler, so it works even when that is null. Subject and body come from the
    // configuration, and without system utilities for the platform the press is ignored.
    if (utils::ISystemUtil* system = utils::CSystemUtilFactory::GetSystemUtils())
        system->SendEmail(Config::s_strEmailInviteFrdSubject, Config::s_strEmailInviteFrdMsg);
}

engine::MenuHandler CInviteFriendPopupAbstract::onResolveMenuItemSelector(engine::Object*, const char*)
{
    // Returns an empty handler for every name without asking the base class, because both buttons
    // here are controls and are resolved below.
    return engine::MenuHandler();
}

engine::ControlHandler CInviteFriendPopupAbstract::onResolveControlSelector(engine::Object* target, const char* name)
{
    // Names must match the layout's selectors exactly, so renaming one there means changing the
    // string here too.
    if (target == this && std::strcmp(name, "OnFbBtnPressed") == 0)
        return [this](engine::Object* sender, unsigned int events) { OnFbBtnPressed(sender, events); };
    if (target == this && std::strcmp(name, "OnMsgBtnPressed") == 0)
        return [this](engine::Object* sender, unsigned int events) { OnMsgBtnPressed(sender, events); };
    return CPopupLayer::onResolveControlSelector(target, name);
}

}} // namespace QVTemplate::ui
