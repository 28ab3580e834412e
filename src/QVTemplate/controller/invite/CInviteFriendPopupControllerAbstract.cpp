/*
 * Carries a Facebook invitation from the button press to the confirmation. If the player is not
 * logged in, the press starts a log-in, whose completion leads to a user info request and then to
 * the server request; a logged-in player goes straight to the server request. Facebook steps
 * finish in OnActionCompleted and the server step in OnServerCompleted, each picking its step by
 * operation number. m_bOverlayShown records whether this flow raised the loading overlay.
 */
#include "QVTemplate/controller/invite/CInviteFriendPopupControllerAbstract.h"

#include "QVFramework/userdefault/IQVUserDefault.h"
#include "QVTemplate/controller/CGenericPopupController.h"
#include "QVTemplate/controller/CPopupQueueController.h"
#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/manager/CFbManager.h"
#include "QVTemplate/manager/CPlayerManager.h"
#include "QVTemplate/storage/model/popup/CGenericPopupInfo.h"
#include "QVTemplate/task/CAbstractTask.h"
#include "QVTemplate/ui/invite/CInviteFriendPopupAbstract.h"
#include "app/Config.h"
#include "engine/nodes/Scene.h"

namespace QVTemplate { namespace controller {

// The Facebook manager is handed this object here, so that its completions can reach
// OnActionCompleted.
CInviteFriendPopupControllerAbstract::CInviteFriendPopupControllerAbstract() : m_bOverlayShown(false)
{
    Poco::AutoPtr<manager::CCore> core = manager::CCore::GetInstance();
    if (core && core->GetFbManager())
        core->GetFbManager()->SetIManagerHandle(this);
}

CInviteFriendPopupControllerAbstract::~CInviteFriendPopupControllerAbstract()
{
    // Undoes the constructor's registration, so the Facebook manager does not go on calling an
    // object that is gone.
    Poco::AutoPtr<manager::CCore> core = manager::CCore::GetExisting();
    if (core && core->GetFbManager())
        core->GetFbManager()->UnSetImanagerHandler(this);
}

bool CInviteFriendPopupControllerAbstract::Run(long long popupId, engine::Scene* scene,
                                               const Poco::AutoPtr<storage::CBaseInfo>& /*info*/)
{
    ui::CInviteFriendPopupAbstract* popup = ui::CInviteFriendPopupAbstract::MakePopup(this);
    if (!popup || !scene)
        return false;
    m_popup.Show(popup, popupId, scene);
    return true;
}

void CInviteFriendPopupControllerAbstract::OnFbBtnPressed()
{
    Poco::AutoPtr<manager::CCore> core = manager::CCore::GetInstance();
    if (!core || !core->GetFbManager())
        return;
    if (!core->GetFbManager()->IsLogin())
    {
        // The flow stops here for now; when log-in completes, OnActionCompleted picks it up with
        // kFbLoginOperation.
        core->GetFbManager()->Login(false);
        return;
    }
    SendAddFbFriend();
}

// The Facebook id and token are credentials: read here and sent, never logged.
void CInviteFriendPopupControllerAbstract::SendAddFbFriend()
{
    // Reached from the button when already logged in, and from the user info completion after a
    // fresh log-in. The reply comes to OnServerCompleted as operation 18.
    Poco::AutoPtr<manager::CCore> core = manager::CCore::GetInstance();
    if (!core || !core->GetPlayerManager() || !core->GetUserDefault())
        return;
    std::string fbId, fbToken;
    core->GetUserDefault()->GetString(QVFramework::eUSERDEFAULT_FB_ID, fbId);
    core->GetUserDefault()->GetString(QVFramework::eUSERDEFAULT_FB_TOKEN, fbToken);
    core->GetPlayerManager()->SetUserAddFbFriend(task::CAbstractTask::GenerateTaskId(), this, fbId, fbToken);
}

void CInviteFriendPopupControllerAbstract::DropOverlay()
{
    // Only the overlay this flow showed: another screen's stays.
    if (m_bOverlayShown)
    {
        // Clearing the flag makes a second call do nothing, so one ShowLoading is matched by one
        // RemoveLoading.
        m_bOverlayShown = false;
        RemoveLoading();
    }
}

void CInviteFriendPopupControllerAbstract::OnActionCompleted(int code, int operation,
                                                             Poco::AutoPtr<storage::CAbstractManagerData> /*data*/)
{
    Poco::AutoPtr<manager::CCore> core = manager::CCore::GetInstance();
    if (operation == kFbLoginOperation)
    {
        // A cancelled or failed log-in ends the invitation here.
        if (code != 0 || !core || !core->GetFbManager())
            return;
        // Raised only after log-in has succeeded, and kept up through the user info step and the
        // server request that follows it.
        ShowLoading();
        m_bOverlayShown = true;
        core->GetFbManager()->GetUserInfo({"id", "first_name", "name"});
    }
    else if (operation == kFbUserInfoOperation)
    {
        if (code != 0)
        {
            // No server request follows a failed user info step, so the overlay has to come down
            // here.
            DropOverlay();
            return;
        }
        // The overlay stays up here, as the server reply is still to come.
        SendAddFbFriend();
        UpdateCurrentSenceUserInfo();
    }
}

void CInviteFriendPopupControllerAbstract::OnServerCompleted(int code, int operation,
                                                             Poco::AutoPtr<server::CQVServerCommunicator> communicator,
                                                             Poco::AutoPtr<server::CQVServerData> data)
{
    if (operation != kAddFbFriendOperation)
        return;
    // A true result means the general error handling dealt with the reply, so the confirmation and
    // the wall post are skipped.
    if (!HandleGeneralServerErr(code, communicator, data))
    {
        // The invite popup may already be closed when the reply comes; the confirmation is shown
        // either way.
        if (m_popup.Get())
            m_popup.Get()->Close();
        Poco::AutoPtr<storage::CGenericPopupInfo> info = new storage::CGenericPopupInfo();
        info->SetType(storage::CGenericPopupInfo::ePOPUPTYPE_MESSAGE);
        info->SetButtonType(storage::CGenericPopupInfo::eBUTTONTYPE_OK);
        info->SetWithCloseButton(false);
        info->SetTitle("Facebook");
        info->SetMessage("Invited Your Facebook's friends.");
        CPopupQueueController::GetInstance()->PopNow(new CGenericPopupController(), info.cast<storage::CBaseInfo>());
        Poco::AutoPtr<manager::CCore> core = manager::CCore::GetInstance();
        if (core && core->GetFbManager())
            core->GetFbManager()->AutoFeed(Config::s_strMsgFBGeneralTitle, Config::s_strMsgFBGeneralSubTitle,
                                           Config::s_strMsgFBGeneralDesc, Config::s_strMsgFBGeneralImg,
                                           Config::s_strAppDownloadLink, true);
    }
    // Runs after success and error alike. For a player who was already logged in the flag is
    // false, so nothing is removed.
    DropOverlay();
}

}} // namespace QVTemplate::controller
