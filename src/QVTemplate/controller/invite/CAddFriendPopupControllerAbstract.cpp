/*
 * Checks a typed friend code, sends it as a friend request and turns the reply into one line of
 * text in the popup. A press raises the loading overlay, and a code that is empty or does not
 * parse is answered on the spot; otherwise the request goes to the player manager with this object
 * as its handler. OnServerCompleted then takes the overlay down and writes the outcome through
 * ShowMessage.
 */
#include "QVTemplate/controller/invite/CAddFriendPopupControllerAbstract.h"

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/controller/startup/CChangeUserPopupControllerAbstract.h"
#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/manager/CPlayerManager.h"
#include "QVTemplate/server/CQVServerData.h"
#include "QVTemplate/task/CAbstractTask.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/invite/CAddFriendPopupAbstract.h"
#include "engine/nodes/Scene.h"

namespace QVTemplate { namespace controller {

const char* const CAddFriendPopupControllerAbstract::kMsgMissing = "Missing Friend Code";
const char* const CAddFriendPopupControllerAbstract::kMsgIncorrect = "Incorrect Friend Code";
const char* const CAddFriendPopupControllerAbstract::kMsgSent = "Friend request sent.";
const char* const CAddFriendPopupControllerAbstract::kMsgAlreadyFriends = "You are friends already.";
const char* const CAddFriendPopupControllerAbstract::kMsgNotFound = "Unable to find friend, please try again.";
const char* const CAddFriendPopupControllerAbstract::kMsgInvalid = "Invalid friend code, please try again.";

CAddFriendPopupControllerAbstract::CAddFriendPopupControllerAbstract() = default;

CAddFriendPopupControllerAbstract::~CAddFriendPopupControllerAbstract() = default;

bool CAddFriendPopupControllerAbstract::Run(long long popupId, engine::Scene* scene,
                                            const Poco::AutoPtr<storage::CBaseInfo>& /*info*/)
{
    ui::CAddFriendPopupAbstract* popup = ui::CAddFriendPopupAbstract::MakePopup(this);
    if (!popup || !scene)
        return false;
    m_popup.Show(popup, popupId, scene);
    return true;
}

void CAddFriendPopupControllerAbstract::OnActionCompleted(int code, int operation,
                                                          Poco::AutoPtr<storage::CAbstractManagerData> /*data*/)
{
    QV_LOG_DEBUG("CAddFriendPopupControllerAbstract::OnActionCompleted code:%d operation:%d", code, operation);
}

void CAddFriendPopupControllerAbstract::ShowMessage(const std::string& text)
{
    // The popup may have closed before a reply arrives, and it may have no message label, so both
    // are tested.
    if (m_popup.Get() && m_popup.Get()->GetErrMsgLabel())
        m_popup.Get()->GetErrMsgLabel()->setString(text);
}

void CAddFriendPopupControllerAbstract::OnAddFrdBtnPressed(std::string code)
{
    // The overlay goes up before the checks, so each early return below must take it down; once
    // the request is sent, OnServerCompleted does that.
    ShowLoading();
    if (code.empty())
    {
        ShowMessage(kMsgMissing);
        RemoveLoading();
        return;
    }
    // Parsed as unsigned, then held to the signed range: 9223372036854775808 is one past INT64_MAX
    // and is refused, as the cast in the request below would turn it negative.
    unsigned long long pid = 0;
    // Signed 64-bit on the wire: a code past that range is no player's.
    if (!CChangeUserPopupControllerAbstract::ParseFriendCode(code, pid) ||
        pid > static_cast<unsigned long long>(INT64_MAX))
    {
        ShowMessage(kMsgIncorrect);
        RemoveLoading();
        return;
    }
    Poco::AutoPtr<manager::CCore> core = manager::CCore::GetInstance();
    if (!core || !core->GetPlayerManager())
    {
        RemoveLoading();
        return;
    }
    core->GetPlayerManager()->SetUserAddFriend(task::CAbstractTask::GenerateTaskId(), this,
                                               static_cast<long long>(pid));
}

std::string CAddFriendPopupControllerAbstract::FailureText(const std::string& serverMessage)
{
    // The whole text must match, punctuation included: the server's "You are friends already" has
    // no full stop, while "User not found." has one. Any other text gives kMsgInvalid.
    if (serverMessage == "You are friends already")
        return kMsgAlreadyFriends;
    if (serverMessage == "User not found.")
        return kMsgNotFound;
    return kMsgInvalid;
}

void CAddFriendPopupControllerAbstract::OnServerCompleted(int code, int operation,
                                                          Poco::AutoPtr<server::CQVServerCommunicator> /*communicator*/,
                                                          Poco::AutoPtr<server::CQVServerData> data)
{
    if (operation != kAddFriendOperation)
        return;
    // Done before the popup test, so a reply that comes after the popup closed still clears the
    // overlay.
    RemoveLoading();
    if (!m_popup.Get())
        return;
    if (code == 0)
    {
        ShowMessage(kMsgSent);
        return;
    }
    std::string message = data.isNull() ? std::string() : data->GetErrMsg();
    // Neither text known to FailureText equals this stand-by, so a reply without error text ends
    // as kMsgInvalid.
    if (message.empty())
        message = "SERVER ERROR";
    ShowMessage(FailureText(message));
}

}} // namespace QVTemplate::controller
