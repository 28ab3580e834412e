/*
 * Loads the friend code popup from its layout, then swaps the layout's edit box for one built in
 * code and listens to it as its delegate. When editing ends, the box's text is copied into
 * m_strCode, and the add button passes that copy to the handler. The handler is borrowed and may
 * be null, in which case a press does nothing.
 */
#include "QVTemplate/ui/invite/CAddFriendPopupAbstract.h"

#include "QVTemplate/ui/base/Autoreleased.h"
#include "QVTemplate/ui/base/edit/CEditBox.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/base/layer/CBaseScene.h"
#include "QVTemplate/ui/invite/IAddFriendPopupControlHandler.h"

#include <cstring>

namespace QVTemplate { namespace ui {

std::string CAddFriendPopupAbstract::s_strCCBPath = "ccb/SocietyAddFriendPopup.ccbi";

CAddFriendPopupAbstract::CAddFriendPopupAbstract() : m_pHandler(nullptr), m_pEditBox(nullptr), m_pErrMsgLabel(nullptr) {}

CAddFriendPopupAbstract::~CAddFriendPopupAbstract()
{
    // The holder layer still keeps the box alive after the release below, so the delegate is
    // cleared first; otherwise the box could call back into a destroyed popup.
    if (m_pEditBox)
        m_pEditBox->setDelegate(nullptr);
    QV_RELEASE_MEMBER(m_pEditBox);
    QV_RELEASE_MEMBER(m_pErrMsgLabel);
}

CAddFriendPopupAbstract* CAddFriendPopupAbstract::MakePopup(IAddFriendPopupControlHandler* handler)
{
    auto* popup = new CAddFriendPopupAbstract();
    return AutoreleasedIf(popup, popup->Init(handler));
}

bool CAddFriendPopupAbstract::Init(IAddFriendPopupControlHandler* handler)
{
    if (!CPopupLayer::Init())
        return false;
    m_pHandler = handler;
    // Loading the layout fills m_pEditBox and m_pErrMsgLabel through onAssignMember, so the code
    // below must come after it.
    AddCCBNode(s_strCCBPath);
    // The layout's box only marks the place; the native field needs one made in code.
    if (m_pEditBox)
    {
        m_pEditBox->setDelegate(nullptr);
        m_pEditBox->removeFromParent();
        QV_RELEASE_MEMBER(m_pEditBox);
    }
    m_pEditBox = CEditBox::MakeFormBox(engine::Size(kBoxWidth, kBoxHeight), 2, 12, 20);
    if (m_pEditBox)
    {
        // This reference belongs to m_pEditBox and is given back in the destructor; the holder
        // layer keeps its own as the parent.
        m_pEditBox->retain();
        m_pEditBox->setDelegate(this);
        m_pEditBox->SetPosition(engine::Point(kBoxX, kBoxY), CBaseScene::GetRunningOffsetPos());
        engine::Layer* holder = engine::Layer::create();
        holder->addChild(m_pEditBox);
        addChild(holder);
    }
    // Clears whatever text the layout put in the label, so the popup opens without a message.
    if (m_pErrMsgLabel)
        m_pErrMsgLabel->setString("");
    return true;
}

void CAddFriendPopupAbstract::editBoxReturn(engine::EditBox* box)
{
    // Each return replaces the stored code, and an emptied box stores an empty string.
    if (box)
        m_strCode = box->getText();
}

void CAddFriendPopupAbstract::OnAddFrdBtnPressed(engine::Object* /*sender*/, unsigned int /*tag*/)
{
    // Sends the code from the last return, not the box's current text; before any return it is
    // empty. The handler receives it unchecked.
    if (m_pHandler)
        m_pHandler->OnAddFrdBtnPressed(m_strCode);
}

engine::MenuHandler CAddFriendPopupAbstract::onResolveMenuItemSelector(engine::Object* target, const char* name)
{
    // The menu callback carries no tag, so 0 is passed to fit the method's signature.
    if (target == this && std::strcmp(name, "OnAddFrdBtnPressed") == 0)
        return [this](engine::Object* sender) { OnAddFrdBtnPressed(sender, 0); };
    return CPopupLayer::onResolveMenuItemSelector(target, name);
}

bool CAddFriendPopupAbstract::onAssignMember(engine::Object* target, const char* name, engine::Node* node)
{
    ENGINE_BIND_MEMBER(target, name, node, "PlayerIdEditBox", CEditBox, m_pEditBox);
    ENGINE_BIND_MEMBER(target, name, node, "ErrMsgLabel", CLabel, m_pErrMsgLabel);
    return CPopupLayer::onAssignMember(target, name, node);
}

}} // namespace QVTemplate::ui
