#pragma once

namespace QVTemplate { namespace ui {

// What the Facebook and e-mail invite popup asks of its controller.
class IInviteFriendPopupControlHandler
{
public:
    IInviteFriendPopupControlHandler() = default;
    virtual ~IInviteFriendPopupControlHandler() = default;
    virtual void OnFbBtnPressed() = 0;
};

}} // namespace QVTemplate::ui
