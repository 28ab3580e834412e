#pragma once
#include "QVTemplate/controller/CBasePopupController.h"
#include "QVTemplate/controller/IStandardViewEvent.h"
#include "QVTemplate/controller/popup/TPopupView.h"
#include "QVTemplate/ui/gift/CGiftReceivedPopupAbstract.h"

#include <Poco/AutoPtr.h>

#include <string>

namespace QVTemplate
{
namespace controller
{

// Tells the user another player sent a gift: the gift, the sender's picture and a message, with a
// button (tagged 1001) that sends the same gift back to the sender. The popup closes at once on
// that press; the controller stays until the purchase's reply has been handled.
class CGiftReceivedPopupControllerAbstract : public CBasePopupController, public IStandardViewEvent
{
public:
    static const unsigned int kSendBackButtonTag = 1001;
    static const int kSendGiftOperation = 26;

    CGiftReceivedPopupControllerAbstract(long long itemId = 0, long long senderPid = 0,
                                         std::string senderFacebookId = std::string(),
                                         std::string message = std::string());
    ~CGiftReceivedPopupControllerAbstract() override;

    bool Run(long long popupId, engine::Scene* scene, const Poco::AutoPtr<storage::CBaseInfo>& info) override;
    virtual void SendGiftAction(int itemId, const long long& receiverId);
    void OnButtonPressed(engine::Object* sender, unsigned int tag) override;
    void OnServerCompleted(int code, int operation, Poco::AutoPtr<server::CQVServerCommunicator> communicator,
                           Poco::AutoPtr<server::CQVServerData> data) override;

    long long GetItemId() const { return m_llItemId; }
    long long GetSenderPid() const { return m_llSenderPid; }
    const std::string& GetSenderFacebookId() const { return m_strSenderFacebookId; }
    const std::string& GetMessage() const { return m_strMessage; }
    ui::CGiftReceivedPopupAbstract* GetPopup() const { return m_popup.Get(); }
    bool IsWaitingForReply() const { return !m_spSelfUntilReply.isNull(); }

protected:
    long long m_llItemId;
    long long m_llSenderPid;
    std::string m_strSenderFacebookId;
    std::string m_strMessage;
    TPopupView<ui::CGiftReceivedPopupAbstract> m_popup;

private:
    // The popup (and with it the queue's hold) goes as soon as the gift is sent back: this keeps
    // the controller registered until the reply, so the overlay always goes and the reply is read.
    Poco::AutoPtr<CGiftReceivedPopupControllerAbstract> m_spSelfUntilReply;
};

} // namespace controller
} // namespace QVTemplate
