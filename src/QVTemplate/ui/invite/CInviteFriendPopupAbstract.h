#pragma once
#include "QVTemplate/ui/base/layer/CPopupLayer.h"

#include <string>

namespace QVTemplate { namespace ui {

class IInviteFriendPopupControlHandler;

// Inviting friends: the Facebook button goes to the controller, the message button opens the
// device's e-mail composer with the invitation text by itself.
class CInviteFriendPopupAbstract : public CPopupLayer
{
public:
    static std::string s_strCCBPath;

    CInviteFriendPopupAbstract();
    ~CInviteFriendPopupAbstract() override;

    // Null when it cannot be built.
    static CInviteFriendPopupAbstract* MakePopup(IInviteFriendPopupControlHandler* handler);

    using CPopupLayer::Init;
    virtual bool Init(IInviteFriendPopupControlHandler* handler);
    virtual void OnFbBtnPressed(engine::Object* sender, unsigned int events);
    virtual void OnMsgBtnPressed(engine::Object* sender, unsigned int events);
    void SetHandler(IInviteFriendPopupControlHandler* handler) { m_pHandler = handler; }

    engine::MenuHandler onResolveMenuItemSelector(engine::Object* target, const char* name) override;
    engine::ControlHandler onResolveControlSelector(engine::Object* target, const char* name) override;

protected:
    IInviteFriendPopupControlHandler* m_pHandler; // not owned
};

}} // namespace QVTemplate::ui
