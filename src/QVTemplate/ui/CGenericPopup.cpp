/*
 * Builds a popup from a layout file in one of two ways: as a plain popup that keeps the layout as
 * drawn, or as a message popup whose backgrounds, menus and texts are first hidden or emptied.
 * Loading the layout binds its nodes to the members by name and connects its menu buttons to
 * OnButtonPressed. For a message popup the caller then chooses what to show. Presses go to one
 * listener, which decides what they mean.
 */
#include "QVTemplate/ui/CGenericPopup.h"

#include <cstring>

#include "QVTemplate/controller/IStandardViewEvent.h"
#include "QVTemplate/ui/base/Autoreleased.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/base/menu/CMenuItemImage.h"
#include "QVTemplate/ui/popup/MenuTagHandler.h"
#include "engine/layout/MemberAssigner.h"
#include "engine/ui/ControlButton.h"

namespace QVTemplate { namespace ui {

std::string CGenericPopup::s_strCCBPath = "ccb/GenericMessagePopup.ccbi";

CGenericPopup* CGenericPopup::MakeMessagePopup(int basePriority)
{
    return MakeMessagePopupWithCCB(s_strCCBPath, basePriority);
}

CGenericPopup* CGenericPopup::MakeMessagePopupWithCCB(const std::string& path, int basePriority)
{
    auto* popup = new CGenericPopup();
    return AutoreleasedIf(popup, popup->InitMessagePopupWithCCB(path, basePriority));
}

// Leaves the parts as the layout has them, so a custom popup appears without further setup, unlike
// a message popup.
CGenericPopup* CGenericPopup::MakePopupWithCCB(std::string path, int basePriority)
{
    auto* popup = new CGenericPopup();
    return AutoreleasedIf(popup, popup->InitWithCCB(path, basePriority));
}

CGenericPopup::CGenericPopup()
    : m_pBackgroundWithClose(nullptr),
      m_pBackgroundNoClose(nullptr),
      m_pDecisionMenu(nullptr),
      m_pConfirmMenu(nullptr),
      m_pTitleLabel(nullptr),
      m_pMessageLabel(nullptr),
      m_pYesButton(nullptr),
      m_pNoButton(nullptr),
      m_pOkButton(nullptr),
      m_pCloseButton(nullptr),
      m_pListener(nullptr)
{
}

CGenericPopup::~CGenericPopup()
{
    QV_RELEASE_MEMBER(m_pBackgroundWithClose);
    QV_RELEASE_MEMBER(m_pBackgroundNoClose);
    QV_RELEASE_MEMBER(m_pDecisionMenu);
    QV_RELEASE_MEMBER(m_pConfirmMenu);
    QV_RELEASE_MEMBER(m_pTitleLabel);
    QV_RELEASE_MEMBER(m_pMessageLabel);
    QV_RELEASE_MEMBER(m_pYesButton);
    QV_RELEASE_MEMBER(m_pNoButton);
    QV_RELEASE_MEMBER(m_pOkButton);
    QV_RELEASE_MEMBER(m_pCloseButton);
}

bool CGenericPopup::InitWithCCB(std::string path, int basePriority)
{
    if (!CPopupLayer::Init(basePriority))
        return false;
    // The result of loading is the result of the whole setup, so a layout that fails to load fails
    // the popup.
    return AddCCBNode(path);
}

bool CGenericPopup::InitMessagePopup(int basePriority)
{
    return InitMessagePopupWithCCB(s_strCCBPath, basePriority);
}

bool CGenericPopup::InitMessagePopupWithCCB(const std::string& path, int basePriority)
{
    // The base layer is set up first, with the caller's priority, because the layout's nodes are
    // added to it.
    if (!CPopupLayer::Init(basePriority))
        return false;
    AddCCBNode(path);
    // From here the popup is brought to a neutral state whatever the layout shows, so a caller
    // that forgets to choose a background or a menu gets none. Each part is tested because a
    // custom layout may omit it.
    if (m_pBackgroundWithClose)
        m_pBackgroundWithClose->setVisible(false);
    if (m_pBackgroundNoClose)
        m_pBackgroundNoClose->setVisible(false);
    // Hiding the background does not change the button's enabled flag, so the button is turned off
    // separately.
    if (m_pCloseButton)
        m_pCloseButton->setEnabled(false);
    if (m_pDecisionMenu)
        m_pDecisionMenu->setVisible(false);
    if (m_pConfirmMenu)
        m_pConfirmMenu->setVisible(false);
    if (m_pTitleLabel)
        m_pTitleLabel->setString("");
    if (m_pMessageLabel)
        m_pMessageLabel->setString("");
    return true;
}

void CGenericPopup::SetStardardViewEventListener(controller::IStandardViewEvent* listener)
{
    // Held as a plain pointer and not retained. The listener must outlive the popup or be reset to
    // null, and a second call replaces the first listener.
    m_pListener = listener;
}

// Keeps one background visible at a time and the close button in step with it: true shows the one
// with a close button and enables that button, false shows the other and disables it.
void CGenericPopup::SetBackgroundWithCloseButton(bool withClose)
{
    if (m_pBackgroundWithClose)
        m_pBackgroundWithClose->setVisible(withClose);
    if (m_pBackgroundNoClose)
        m_pBackgroundNoClose->setVisible(!withClose);
    if (m_pCloseButton)
        m_pCloseButton->setEnabled(withClose);
}

// The popup does not close itself or interpret the press. The listener tells the buttons apart by
// the tag, and without a listener the press has no effect.
void CGenericPopup::OnButtonPressed(engine::Object* sender, unsigned int tag)
{
    if (m_pListener)
        m_pListener->OnButtonPressed(sender, tag);
}

engine::MenuHandler CGenericPopup::onResolveMenuItemSelector(engine::Object* target, const char* name)
{
    // One handler name serves all the menu buttons of the layout, so a new button needs only a tag
    // of its own, with no new code here.
    if (target == this && std::strcmp(name, "OnButtonPressed") == 0)
        return MenuTagHandler<CGenericPopup>(this, &CGenericPopup::OnButtonPressed);
    return CPopupLayer::onResolveMenuItemSelector(target, name);
}

// Adds no control handlers of its own; a control in the layout, such as the close button, gets
// whatever the base class resolves for its name.
engine::ControlHandler CGenericPopup::onResolveControlSelector(engine::Object* target, const char* name)
{
    return CPopupLayer::onResolveControlSelector(target, name);
}

bool CGenericPopup::onAssignMember(engine::Object* target, const char* name, engine::Node* node)
{
    // Names the layout must use for its parts. A part that is missing or named differently leaves
    // its member null, and the methods above then pass over it.
    ENGINE_BIND_MEMBER(target, name, node, "BackgroundWithClose", engine::Layer, m_pBackgroundWithClose);
    ENGINE_BIND_MEMBER(target, name, node, "BackgroundNoClose", engine::Layer, m_pBackgroundNoClose);
    ENGINE_BIND_MEMBER(target, name, node, "DecisionMenu", engine::Layer, m_pDecisionMenu);
    ENGINE_BIND_MEMBER(target, name, node, "ConfirmMenu", engine::Layer, m_pConfirmMenu);
    ENGINE_BIND_MEMBER(target, name, node, "TitleLabel", CLabel, m_pTitleLabel);
    ENGINE_BIND_MEMBER(target, name, node, "MessageLabel", CLabel, m_pMessageLabel);
    ENGINE_BIND_MEMBER(target, name, node, "YesBtn", CMenuItemImage, m_pYesButton);
    ENGINE_BIND_MEMBER(target, name, node, "NoBtn", CMenuItemImage, m_pNoButton);
    ENGINE_BIND_MEMBER(target, name, node, "OkBtn", CMenuItemImage, m_pOkButton);
    ENGINE_BIND_MEMBER(target, name, node, "CloseButton", engine::ControlButton, m_pCloseButton);
    return CPopupLayer::onAssignMember(target, name, node);
}

}} // namespace QVTemplate::ui
