#pragma once
#include "QVTemplate/ui/base/layer/CPopupLayer.h"
#include "engine/ui/EditBoxDelegate.h"

#include <string>

namespace QVTemplate { namespace ui {

class CEditBox;
class CLabel;
class IAddFriendPopupControlHandler;

// Adding a friend by friend code: a numeric box made in code in place of the layout's, the add
// button and one message line. The code is taken when the keyboard returns.
class CAddFriendPopupAbstract : public CPopupLayer, public engine::EditBoxDelegate
{
public:
    static std::string s_strCCBPath;
    static constexpr float kBoxWidth = 310;
    static constexpr float kBoxHeight = 50;
    static constexpr float kBoxX = 246;
    static constexpr float kBoxY = 450;

    CAddFriendPopupAbstract();
    ~CAddFriendPopupAbstract() override;

    // Null when it cannot be built.
    static CAddFriendPopupAbstract* MakePopup(IAddFriendPopupControlHandler* handler);

    using CPopupLayer::Init;
    virtual bool Init(IAddFriendPopupControlHandler* handler);
    void editBoxReturn(engine::EditBox* box) override;
    virtual CLabel* GetErrMsgLabel() const { return m_pErrMsgLabel; }
    virtual CLabel* GetErrMsgLabel() { return m_pErrMsgLabel; }
    virtual void OnAddFrdBtnPressed(engine::Object* sender, unsigned int tag);
    void SetHandler(IAddFriendPopupControlHandler* handler) { m_pHandler = handler; }

    CEditBox* GetEditBox() const { return m_pEditBox; }

    engine::MenuHandler onResolveMenuItemSelector(engine::Object* target, const char* name) override;
    bool onAssignMember(engine::Object* target, const char* name, engine::Node* node) override;

protected:
    IAddFriendPopupControlHandler* m_pHandler; // not owned
    CEditBox* m_pEditBox;
    std::string m_strCode;
    CLabel* m_pErrMsgLabel;
};

}} // namespace QVTemplate::ui
