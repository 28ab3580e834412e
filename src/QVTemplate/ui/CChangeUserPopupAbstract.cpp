/*
 * Builds the account-switch popup from a layout file, then swaps the layout's two edit boxes for
 * boxes made in code. While the layout loads, onAssignMember fills the member pointers and
 * onResolveMenuItemSelector connects the button, so Init touches the members only after loading.
 * Typed text reaches the two strings through editBoxReturn, and button presses are passed on to
 * the listener.
 */
#include "QVTemplate/ui/CChangeUserPopupAbstract.h"

#include <cstring>

#include "QVTemplate/controller/IStandardViewEvent.h"
#include "QVTemplate/ui/base/Autoreleased.h"
#include "QVTemplate/ui/base/edit/CEditBox.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/base/layer/CBaseScene.h"
#include "QVTemplate/ui/popup/MenuTagHandler.h"

namespace QVTemplate { namespace ui {

std::string CChangeUserPopupAbstract::s_strCCBPath = "ccb/ChangeUserPopup.ccbi";

CChangeUserPopupAbstract* CreateChangeUserPopupLayer() { return CChangeUserPopupAbstract::MakePopup(); }

CChangeUserPopupAbstract* CChangeUserPopupAbstract::MakePopup()
{
    auto* popup = new CChangeUserPopupAbstract();
    return AutoreleasedIf(popup, popup->Init());
}

CChangeUserPopupAbstract::CChangeUserPopupAbstract()
    : m_pTitleLabel(nullptr),
      m_pSysMsgLabel(nullptr),
      m_pPasscodeEditBox(nullptr),
      m_pFriendCodeEditBox(nullptr),
      m_pListener(nullptr)
{
}

CChangeUserPopupAbstract::~CChangeUserPopupAbstract()
{
    // A box can outlive the popup if something else still holds it, so its pointer back to this
    // delegate is cleared before the reference is dropped.
    if (m_pPasscodeEditBox)
        m_pPasscodeEditBox->setDelegate(nullptr);
    if (m_pFriendCodeEditBox)
        m_pFriendCodeEditBox->setDelegate(nullptr);
    QV_RELEASE_MEMBER(m_pTitleLabel);
    QV_RELEASE_MEMBER(m_pSysMsgLabel);
    QV_RELEASE_MEMBER(m_pPasscodeEditBox);
    QV_RELEASE_MEMBER(m_pFriendCodeEditBox);
}

bool CChangeUserPopupAbstract::Init()
{
    if (!CPopupLayer::Init())
        return false;
    AddCCBNode(s_strCCBPath);
    if (m_pSysMsgLabel)
        m_pSysMsgLabel->setVisible(false);
    // The layout's boxes only mark the places; the native fields need boxes made in code.
    ReplaceBox(m_pPasscodeEditBox, kTagPasscodeBox, 6, true, engine::Point(319, 550));
    ReplaceBox(m_pFriendCodeEditBox, kTagFriendCodeBox, 2, false, engine::Point(319, 390));
    return true;
}

// The pointer comes in by reference, so the member bound from the layout ends up naming the new
// box. If the new box cannot be made, the member is left null.
void CChangeUserPopupAbstract::ReplaceBox(CEditBox*& box, int tag, int inputMode, bool password,
                                          const engine::Point& position)
{
    if (box)
    {
        // Detaching comes before the release because our reference keeps the old box alive through
        // these calls.
        box->setDelegate(nullptr);
        box->removeFromParent();
        QV_RELEASE_MEMBER(box);
    }
    box = CEditBox::MakeFormBox(engine::Size(460, 50), inputMode, 24, 50);
    if (!box)
        return;
    // This reference belongs to the member, apart from the one the parent holds, and is given back
    // in the destructor or at the next replacement.
    box->retain();
    // editBoxReturn tells the two boxes apart by this tag alone.
    box->setTag(tag);
    if (password)
        box->setInputFlag(kInputFlagPassword);
    box->setDelegate(this);
    box->SetPosition(position, CBaseScene::GetRunningOffsetPos());
    addChild(box);
}

void CChangeUserPopupAbstract::editBoxReturn(engine::EditBox* box)
{
    if (!box)
        return;
    // Each string keeps the text of the last return, so the getters do not see what is still being
    // typed.
    if (box->getTag() == kTagPasscodeBox)
        m_strPasscode = box->getText();
    else if (box->getTag() == kTagFriendCodeBox)
        m_strFriendCode = box->getText();
}

void CChangeUserPopupAbstract::OnButtonPressed(engine::Object* sender, unsigned int tag)
{
    if (m_pListener)
        m_pListener->OnButtonPressed(sender, tag);
}

engine::MenuHandler CChangeUserPopupAbstract::onResolveMenuItemSelector(engine::Object* target, const char* name)
{
    if (target == this && std::strcmp(name, "OnButtonPressed") == 0)
        return MenuTagHandler<CChangeUserPopupAbstract>(this, &CChangeUserPopupAbstract::OnButtonPressed);
    return CPopupLayer::onResolveMenuItemSelector(target, name);
}

bool CChangeUserPopupAbstract::onAssignMember(engine::Object* target, const char* name, engine::Node* node)
{
    // These strings must match the names in the layout. A name the layout lacks leaves its member
    // null, which is why the members are tested before use.
    ENGINE_BIND_MEMBER(target, name, node, "TitleLabel", CLabel, m_pTitleLabel);
    ENGINE_BIND_MEMBER(target, name, node, "SysMsgLabel", CLabel, m_pSysMsgLabel);
    ENGINE_BIND_MEMBER(target, name, node, "PasscodeEditBox", CEditBox, m_pPasscodeEditBox);
    ENGINE_BIND_MEMBER(target, name, node, "FriendCodeEditBox", CEditBox, m_pFriendCodeEditBox);
    return CPopupLayer::onAssignMember(target, name, node);
}

}} // namespace QVTemplate::ui
