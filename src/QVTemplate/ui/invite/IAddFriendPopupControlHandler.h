#pragma once
#include <string>

namespace QVTemplate { namespace ui {

// What the add-friend popup asks of its controller.
class IAddFriendPopupControlHandler
{
public:
    IAddFriendPopupControlHandler() = default;
    virtual ~IAddFriendPopupControlHandler() = default;
    // The add button, with the code stored when the keyboard last returned.
    virtual void OnAddFrdBtnPressed(std::string code) = 0;
};

}} // namespace QVTemplate::ui
