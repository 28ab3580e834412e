#pragma once
#include "QVTemplate/controller/CBasePopupController.h"
#include "QVTemplate/controller/invite/THeldPopup.h"
#include "QVTemplate/ui/invite/IInviteFriendPopupControlHandler.h"

#include "QVTemplate/ui/invite/CInviteFriendPopupAbstract.h"

namespace QVTemplate { namespace controller {

// Invites the player's Facebook friends: logs into Facebook when needed, reads the user there,
// asks the game server to befriend the Facebook friends who play (operation 18), then confirms
// and posts on the wall. Registered with the Facebook manager for its whole life.
class CInviteFriendPopupControllerAbstract : public CBasePopupController, public ui::IInviteFriendPopupControlHandler
{
public:
    static constexpr int kFbLoginOperation = 2;
    static constexpr int kFbUserInfoOperation = 17;
    static constexpr int kAddFbFriendOperation = 18;

    CInviteFriendPopupControllerAbstract();
    ~CInviteFriendPopupControllerAbstract() override;

    bool Run(long long popupId, engine::Scene* scene, const Poco::AutoPtr<storage::CBaseInfo>& info) override;
    void OnActionCompleted(int code, int operation, Poco::AutoPtr<storage::CAbstractManagerData> data) override;
    void OnServerCompleted(int code, int operation, Poco::AutoPtr<server::CQVServerCommunicator> communicator,
                           Poco::AutoPtr<server::CQVServerData> data) override;
    void OnFbBtnPressed() override;

    ui::CInviteFriendPopupAbstract* GetPopup() const { return m_popup.Get(); }

private:
    void SendAddFbFriend();
    void DropOverlay();

    THeldPopup<ui::CInviteFriendPopupAbstract> m_popup;
    bool m_bOverlayShown;
};

}} // namespace QVTemplate::controller
