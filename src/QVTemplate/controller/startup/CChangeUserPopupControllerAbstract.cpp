/*
 * Handles the account-switch popup from showing it to acting on the log-in result. A press of the
 * log-in button reads both entries, turns back missing or malformed ones on the spot, and hands
 * the rest to the general manager with this object as the handler. The result arrives in
 * OnTaskCompleted, which writes a message into the popup, closes it when the switch got only
 * halfway, or replaces the running scene with a new main menu. The methods share m_popup, which
 * Run fills and OnPopupClose lets go, so they test it for null before use.
 */
#include "QVTemplate/controller/startup/CChangeUserPopupControllerAbstract.h"

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/manager/CAccountManager.h"
#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/manager/CFbManager.h"
#include "QVTemplate/manager/CGeneralManager.h"
#include "QVTemplate/server/CQVServerCommunicator.h"
#include "QVTemplate/storage/model/user/CUser.h"
#include "QVTemplate/task/CLoginTask.h"
#include "QVTemplate/ui/CChangeUserPopupAbstract.h"
#include "QVTemplate/ui/CMainMenuSceneAbstract.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "engine/base/Director.h"
#include "engine/nodes/Scene.h"

namespace QVTemplate { namespace controller {

namespace {
// Has to equal the operation code the log-in reports, because OnTaskCompleted drops results that
// carry another one.
const int kOpLogin = 1;
const int kButtonSound = 2;
} // namespace

const char* const CChangeUserPopupControllerAbstract::kMsgMissing = "Missing Passcode / Friend Code";
const char* const CChangeUserPopupControllerAbstract::kMsgIncorrect = "Incorrect Passcode / Friend Code";

// The popup's factory can be replaced by assigning this pointer; with a null pointer there is no
// popup to show and Run returns false.
CChangeUserPopupControllerAbstract::FpCreateChangeUserPopup CChangeUserPopupControllerAbstract::s_fpCreateChangeUserPopup =
    &ui::CreateChangeUserPopupLayer;

CChangeUserPopupControllerAbstract::CChangeUserPopupControllerAbstract() {}

CChangeUserPopupControllerAbstract::~CChangeUserPopupControllerAbstract() {}

ui::CChangeUserPopupAbstract* CChangeUserPopupControllerAbstract::CreateChangeUserPopupLayer()
{
    return s_fpCreateChangeUserPopup ? s_fpCreateChangeUserPopup() : nullptr;
}

bool CChangeUserPopupControllerAbstract::Run(long long popupId, engine::Scene* scene,
                                             const Poco::AutoPtr<storage::CBaseInfo>&)
{
    ui::CChangeUserPopupAbstract* popup = CreateChangeUserPopupLayer();
    if (!popup || !scene)
        return false;
    m_popup.Show(popup, popupId, scene, this);
    return true;
}

void CChangeUserPopupControllerAbstract::OnPopupClose() { m_popup.Forget(); }

void CChangeUserPopupControllerAbstract::OnButtonPressed(engine::Object* sender, unsigned int)
{
    // The button is recognised by the tag of the sending node, not by the second argument. A null
    // sender, or one that is not a node, makes the cast give null and the press is ignored.
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node || node->getTag() != static_cast<int>(kTagLogin))
        return;
    QV_LOG_DEBUG("CChangeUserPopupControllerAbstract::OnLoginBtnPressed");
    manager::CCore::GetInstance()->PlaySound(kButtonSound, false);
    Login();
}

// Builds the number digit by digit and writes out only on success, so a caller's value survives a
// rejected text. Leading zeros are accepted: "007" gives 7.
bool CChangeUserPopupControllerAbstract::ParseFriendCode(const std::string& text, unsigned long long& out)
{
    if (text.empty())
        return false;
    unsigned long long value = 0;
    for (char c : text)
    {
        if (c < '0' || c > '9')
            return false;
        const unsigned digit = static_cast<unsigned>(c - '0');
        // Tests for overflow before multiplying, since unsigned arithmetic would wrap silently.
        // With value 1844674407370955161 a next digit 5 passes, as (2^64 - 1 - 5) / 10 is that
        // same value, but a digit 6 lowers the limit to 1844674407370955160 and is refused.
        if (value > (~0ULL - digit) / 10)
            return false;
        value = value * 10 + digit;
    }
    out = value;
    return true;
}

void CChangeUserPopupControllerAbstract::ShowMessage(const char* message)
{
    // A result can come back after the popup has closed; the message then has nowhere to go and is
    // dropped.
    ui::CLabel* label = m_popup.Get() ? m_popup.Get()->GetSystemMessageLabel() : nullptr;
    if (!label)
        return;
    label->setString(message);
    label->setVisible(true);
}

void CChangeUserPopupControllerAbstract::Login()
{
    // The loading display goes up before the checks, so both early returns below have to take it
    // down again. After a log-in has started, OnTaskCompleted does that.
    ShowLoading(eLOADING_TYPE_NORMAL, eLOADING_NEXT_BTN_TO_NONE);
    std::string passcode, friendCode;
    if (ui::CChangeUserPopupAbstract* view = m_popup.Get())
    {
        // Hides the message of an earlier attempt, so it does not stand beside the new one while
        // that runs.
        if (ui::CLabel* label = view->GetSystemMessageLabel())
            label->setVisible(false);
        passcode = view->GetPasscode();
        friendCode = view->GetFriendCode();
    }
    // Without a popup both strings are still empty, so the call ends here too and no log-in
    // starts.
    if (passcode.empty() || friendCode.empty())
    {
        ShowMessage(kMsgMissing);
        RemoveLoading();
        return;
    }
    unsigned long long playerId = 0;
    if (!ParseFriendCode(friendCode, playerId))
    {
        ShowMessage(kMsgIncorrect);
        RemoveLoading();
        return;
    }
    // The passcode goes to the log-in task as typed and never to a log.
    manager::CCore::GetInstance()->GetGeneralManager()->Login(this, playerId, passcode);
}

void CChangeUserPopupControllerAbstract::OnTaskCompleted(int code, int operation, task::CAbstractTaskPtr task)
{
    if (operation != kOpLogin)
        return;
    // This case has to be tested before the plain failure below, which would tell the user the
    // entries were wrong although the log-in itself succeeded. A task that is null or of another
    // type gives a null pointer here and falls through to that plain failure.
    auto* login = dynamic_cast<task::CLoginTask*>(task.get());
    if (code != 0 && login && login->IsLoggedIn())
    {
        // The code was right and the device now holds the other account's id and token, but its
        // account could not be read: the screens still show the old one. The user is told the
        // connection failed, and the app starts over as the account the device holds.
        RemoveLoading();
        if (ui::CChangeUserPopupAbstract* view = m_popup.Get())
            view->Close();
        server::CQVServerCommunicatorPtr failed = login->GetErrSC();
        bool shown = false;
        HandleGeneralServerErr(code, failed, failed ? failed->GetServerData() : Poco::AutoPtr<server::CQVServerData>(),
                               shown);
        // shown stays false unless the general handling raised a popup of its own, so the user
        // gets one error popup and not two.
        if (!shown)
            ShowNetworkErrorPopup();
        return;
    }
    if (code != 0)
        ShowMessage(kMsgIncorrect);
    else
    {
        // The order matters: the old Facebook session is ended first, and only then may the Login
        // below open one for the new account. The reverse would log the new session out again.
        Poco::AutoPtr<manager::CCore> core = manager::CCore::GetInstance();
        manager::CFbManager* fb = core->GetFbManager();
        fb->Logout();
        if (engine::Scene* menu = ui::CMainMenuSceneAbstract::scene())
            engine::Director::getInstance()->replaceScene(menu);
        storage::CUserPtr user = core->GetAccountManager()->GetCurrentUser();
        // One of the two ids is enough: an account with an empty Fbid but a filled PicFbid still
        // logs in to Facebook.
        if (!user.isNull() && (!user->GetFbid().empty() || !user->GetPicFbid().empty()))
        {
            QV_LOG_DEBUG("[CChangeUserPopupControllerAbstract][OnLoginTaskCompleted]CurUser Fbid: %s, PicFbid: %s",
                         user->GetFbid().c_str(), user->GetPicFbid().c_str());
            fb->Login(false);
        }
    }
    RemoveLoading();
}

}} // namespace QVTemplate::controller
