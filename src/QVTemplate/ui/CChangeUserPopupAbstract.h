#pragma once
#include <string>

#include "QVTemplate/ui/base/layer/CPopupLayer.h"
#include "engine/ui/EditBoxDelegate.h"

namespace QVTemplate { namespace controller { class IStandardViewEvent; } }

namespace QVTemplate { namespace ui {

class CEditBox;
class CLabel;

// The account-switch popup: a friend-code box, a passcode box (both made in code in place of the
// layout's), a system message label and a log-in button (tag 101). Each box's text is taken when
// its keyboard returns.
class CChangeUserPopupAbstract : public CPopupLayer, public engine::EditBoxDelegate
{
public:
    static std::string s_strCCBPath;
    static constexpr int kTagPasscodeBox = 251;
    static constexpr int kTagFriendCodeBox = 252;
    // The edit box's input flag that hides what is typed.
    static constexpr int kInputFlagPassword = 0;

    // Null when it cannot be built.
    static CChangeUserPopupAbstract* MakePopup();

    CChangeUserPopupAbstract();
    ~CChangeUserPopupAbstract() override;

    bool Init() override;
    virtual void SetStardardViewEventListener(controller::IStandardViewEvent* listener) { m_pListener = listener; }
    virtual CLabel* GetSystemMessageLabel() const { return m_pSysMsgLabel; }
    virtual CLabel* GetSystemMessageLabel() { return m_pSysMsgLabel; }
    virtual std::string GetPasscode() const { return m_strPasscode; }
    virtual std::string GetPasscode() { return m_strPasscode; }
    virtual std::string GetFriendCode() const { return m_strFriendCode; }
    virtual std::string GetFriendCode() { return m_strFriendCode; }
    void editBoxReturn(engine::EditBox* box) override;
    void editBoxEditingDidEnd(engine::EditBox*) override {}
    virtual void OnButtonPressed(engine::Object* sender, unsigned int tag);

    engine::MenuHandler onResolveMenuItemSelector(engine::Object* target, const char* name) override;
    bool onAssignMember(engine::Object* target, const char* name, engine::Node* node) override;

    CEditBox* GetPasscodeBox() const { return m_pPasscodeEditBox; }
    CEditBox* GetFriendCodeBox() const { return m_pFriendCodeEditBox; }

private:
    void ReplaceBox(CEditBox*& box, int tag, int inputMode, bool password, const engine::Point& position);

    CLabel* m_pTitleLabel;
    CLabel* m_pSysMsgLabel;
    CEditBox* m_pPasscodeEditBox;
    CEditBox* m_pFriendCodeEditBox;
    std::string m_strPasscode;
    std::string m_strFriendCode;
    controller::IStandardViewEvent* m_pListener; // not owned
};

// The default account-switch view.
CChangeUserPopupAbstract* CreateChangeUserPopupLayer();

}} // namespace QVTemplate::ui
