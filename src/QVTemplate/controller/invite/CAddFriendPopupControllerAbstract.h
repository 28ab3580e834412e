#pragma once
#include "QVTemplate/controller/CBasePopupController.h"
#include "QVTemplate/controller/invite/THeldPopup.h"
#include "QVTemplate/ui/invite/IAddFriendPopupControlHandler.h"

#include <string>

#include "QVTemplate/ui/invite/CAddFriendPopupAbstract.h"

namespace QVTemplate { namespace controller {

// Sends a friend request for a friend code (the player id in decimal) and shows the outcome in
// the popup's message line; the popup stays open so that more codes can be tried.
class CAddFriendPopupControllerAbstract : public CBasePopupController, public ui::IAddFriendPopupControlHandler
{
public:
    static constexpr int kAddFriendOperation = 12;
    static const char* const kMsgMissing;
    static const char* const kMsgIncorrect;
    static const char* const kMsgSent;
    static const char* const kMsgAlreadyFriends;
    static const char* const kMsgNotFound;
    static const char* const kMsgInvalid;

    CAddFriendPopupControllerAbstract();
    ~CAddFriendPopupControllerAbstract() override;

    bool Run(long long popupId, engine::Scene* scene, const Poco::AutoPtr<storage::CBaseInfo>& info) override;
    void OnActionCompleted(int code, int operation, Poco::AutoPtr<storage::CAbstractManagerData> data) override;
    void OnServerCompleted(int code, int operation, Poco::AutoPtr<server::CQVServerCommunicator> communicator,
                           Poco::AutoPtr<server::CQVServerData> data) override;
    void OnAddFrdBtnPressed(std::string code) override;

    // The message line's text for a refused request: the server's error text mapped.
    static std::string FailureText(const std::string& serverMessage);

    ui::CAddFriendPopupAbstract* GetPopup() const { return m_popup.Get(); }

private:
    void ShowMessage(const std::string& text);

    THeldPopup<ui::CAddFriendPopupAbstract> m_popup;
};

}} // namespace QVTemplate::controller
