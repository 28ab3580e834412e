#pragma once

namespace QVTemplate
{
namespace controller
{

// What the friend request popup and its rows ask of their controller.
class IFriendRequestPopupControlHandler
{
public:
    virtual void OnAcceptBtnPressed(unsigned long long pid) = 0;
    virtual void OnDeclineBtnPressed(unsigned long long pid) = 0;
    virtual void OnCloseBtnPressed() = 0;

protected:
    ~IFriendRequestPopupControlHandler() = default;
};

} // namespace controller
} // namespace QVTemplate
