/*
 * Shows a received gift and lets the user send the same item back. A press on the send-back button
 * starts SendGiftAction and then closes the popup, so the reply can come when the view no longer
 * exists. To survive that long, the controller holds a reference to itself from just before the
 * request until OnServerCompleted has handled the reply. Failed checks end the action before that
 * reference is taken.
 */
#include "QVTemplate/controller/popup/CGiftReceivedPopupControllerAbstract.h"

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/server/CQVServerCommunicator.h"
#include "QVTemplate/server/CQVServerData.h"
#include "QVTemplate/controller/gift/CBaseGiftShopPopupController.h"
#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/manager/CGiftManager.h"
#include "QVTemplate/task/CAbstractTask.h"
#include "engine/nodes/Scene.h"

namespace QVTemplate
{
namespace controller
{

namespace
{
const int kButtonSound = 2;
} // namespace

CGiftReceivedPopupControllerAbstract::CGiftReceivedPopupControllerAbstract(long long itemId, long long senderPid,
                                                                           std::string senderFacebookId,
                                                                           std::string message)
    : m_llItemId(itemId),
      m_llSenderPid(senderPid),
      m_strSenderFacebookId(std::move(senderFacebookId)),
      m_strMessage(std::move(message))
{
}

CGiftReceivedPopupControllerAbstract::~CGiftReceivedPopupControllerAbstract() = default;

bool CGiftReceivedPopupControllerAbstract::Run(long long popupId, engine::Scene* scene,
                                               const Poco::AutoPtr<storage::CBaseInfo>&)
{
    // Checked before the view is made, so no view is created without a scene to hold it.
    if (!scene)
        return false;
    ui::CGiftReceivedPopupAbstract* popup =
        ui::CGiftReceivedPopupAbstract::MakePopup(m_llItemId, m_strSenderFacebookId, m_strMessage);
    if (!m_popup.Attach(popup, popupId, scene))
        return false;
    popup->SetStardardViewEventListener(this);
    popup->ShowPopup(ui::ePOPUP_EFFECT_SCALE_IN);
    return true;
}

void CGiftReceivedPopupControllerAbstract::OnButtonPressed(engine::Object* sender, unsigned int)
{
    auto* node = dynamic_cast<engine::Node*>(sender);
    // A sender that is no node counts as tag 0, which differs from the send-back tag and so does
    // nothing.
    const int tag = node ? node->getTag() : 0;
    QV_LOG_DEBUG("Btn Tag: %d", tag);
    if (tag != static_cast<int>(kSendBackButtonTag))
        return;
    QV_LOG_DEBUG("eBUTTONTAG_SEND_BACK");
    // The true makes the pointer add its own reference. Closing the popup can release the queue's
    // hold, and this one keeps the object alive to the end of the method.
    Poco::AutoPtr<CGiftReceivedPopupControllerAbstract> keep(this, true);
    manager::CCore::GetInstance()->PlaySound(kButtonSound, false);
    SendGiftAction(static_cast<int>(m_llItemId), m_llSenderPid);
    // Runs whatever SendGiftAction decided, so the popup also closes when the ids are invalid or
    // the gift can't be afforded.
    m_popup.Close();
}

void CGiftReceivedPopupControllerAbstract::SendGiftAction(int itemId, const long long& receiverId)
{
    // Ids start at 1 here: the constructor's default of 0 is refused for the item as well as for
    // the receiver.
    if (itemId <= 0 || receiverId <= 0)
    {
        QV_LOG_DEBUG("Gift ID or Player ID invalid");
        return;
    }
    Poco::SharedPtr<manager::CGiftManager> gifts = manager::CCore::GetInstance()->GetGiftManager();
    if (gifts.isNull())
        return;
    const CBaseGiftShopPopupController::EAffordability verdict =
        CBaseGiftShopPopupController::CheckAffordable(gifts->GetItemByItemId(itemId), 1);
    if (verdict != CBaseGiftShopPopupController::eAFFORDABLE)
    {
        // The verdict goes along so that the store can be chosen by what fell short. No overlay is
        // up and no self reference is held on this path, as no reply will follow.
        CBaseGiftShopPopupController::OpenStoreFor(verdict);
        return;
    }
    ShowLoading();
    // Set before the request goes out, so it is in place however soon the reply comes. It is a
    // cycle of the object holding itself, and the reply handler has to break it or the controller
    // is never freed.
    m_spSelfUntilReply = Poco::AutoPtr<CGiftReceivedPopupControllerAbstract>(this, true);
    gifts->SendGiftAction(task::CAbstractTask::GenerateTaskId(), this, itemId, receiverId,
                          Poco::SharedPtr<storage::CInGameIdentity>());
}

void CGiftReceivedPopupControllerAbstract::OnServerCompleted(int code, int operation,
                                                             Poco::AutoPtr<server::CQVServerCommunicator> communicator,
                                                             Poco::AutoPtr<server::CQVServerData> data)
{
    QV_LOG_DEBUG("Begin");
    if (operation == kSendGiftOperation)
    {
        if (!HandleGeneralServerErr(code, communicator, data))
        {
            UpdateCurrentSenceUserInfo();
            CBaseGiftShopPopupController::ShowPurchaseSuccessful(nullptr, std::string());
        }
        RemoveLoading();
        // May be the last reference: nothing after this.
        Poco::AutoPtr<CGiftReceivedPopupControllerAbstract> last = m_spSelfUntilReply;
        // Clearing the member while it is the last reference would destroy the object in the
        // middle of the assignment. The local copy moves that moment to the end of the scope.
        m_spSelfUntilReply = nullptr;
        QV_LOG_DEBUG("End");
        return;
    }
    QV_LOG_DEBUG("End");
}

} // namespace controller
} // namespace QVTemplate
