/*
 * Offers static steps that hold no state of their own: a log-in's result goes to the manager
 * handler passed in, and the user's id, token and name are taken from the user-default store.
 * Connect branches on whether a session is open, and its popup's answer returns to the caller, who
 * decides whether to run ChangeAccount. LinkAccount belongs last, since it sends whatever the
 * store holds at that moment.
 */
#include "QVTemplate/controller/CFacebookConnect.h"

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVFramework/userdefault/IQVUserDefault.h"
#include "QVTemplate/controller/CGenericPopupController.h"
#include "QVTemplate/controller/CPopupQueueController.h"
#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/manager/CFbManager.h"
#include "QVTemplate/manager/CPlayerManager.h"
#include "QVTemplate/task/CAbstractTask.h"
#include "QVTemplate/storage/model/popup/CGenericPopupInfo.h"

namespace QVTemplate { namespace controller {

void CFacebookConnect::Connect(manager::IManagerHandler* handler, IStandardViewEvent* popupHandler)
{
    manager::CFbManager* fb = manager::CCore::GetInstance()->GetFbManager();
    // Without a Facebook manager the call ends silently, and neither handler hears of it.
    if (!fb)
        return;
    if (!fb->IsLogin())
    {
        // Set before Login so that the handler is already in place however soon the log-in
        // reports.
        fb->SetIManagerHandle(handler);
        fb->Login(false);
        return;
    }
    QV_LOG_DEBUG("Already connected");
    // Stays empty when there is no store, and the question is then shown without a name.
    std::string name;
    if (Poco::SharedPtr<QVFramework::IQVUserDefault> store = manager::CCore::GetInstance()->GetUserDefault())
        store->GetString(QVFramework::eUSERDEFAULT_FB_NAME, name);
    Poco::AutoPtr<storage::CGenericPopupInfo> info = new storage::CGenericPopupInfo();
    info->SetType(storage::CGenericPopupInfo::ePOPUPTYPE_MESSAGE);
    info->SetButtonType(storage::CGenericPopupInfo::eBUTTONTYPE_YES_NO);
    info->SetWithCloseButton(false);
    info->SetTitle("Facebook");
    info->SetMessage("Connecting " + name + " \n Please log out of Facebook in order to change accounts.");
    info->SetYesButtonText("Change Account");
    info->SetNoButtonText("Close");
    // No popup tag is set here, so this handler tells the answers apart by code: 301 for Change
    // Account, 302 for Close.
    info->SetHandler(popupHandler);
    CPopupQueueController::GetInstance()->PopNow(Poco::AutoPtr<CBasePopupController>(new CGenericPopupController()),
                                                 info.cast<storage::CBaseInfo>());
}

void CFacebookConnect::ChangeAccount(manager::IManagerHandler* handler)
{
    if (manager::CFbManager* fb = manager::CCore::GetInstance()->GetFbManager())
    {
        fb->SetIManagerHandle(handler);
        fb->Login(true);
    }
}

void CFacebookConnect::ReadUser()
{
    if (manager::CFbManager* fb = manager::CCore::GetInstance()->GetFbManager())
        fb->GetUserInfo({"id", "first_name", "name"});
}

void CFacebookConnect::LinkAccount(task::IServerHandler* handler)
{
    Poco::AutoPtr<manager::CCore> core = manager::CCore::GetInstance();
    // Both strings stay empty without a store, and the link request is still made with them.
    std::string fbId;
    std::string token;
    if (Poco::SharedPtr<QVFramework::IQVUserDefault> store = core->GetUserDefault())
    {
        store->GetString(QVFramework::eUSERDEFAULT_FB_ID, fbId);
        store->GetString(QVFramework::eUSERDEFAULT_FB_TOKEN, token);
    }
    if (Poco::AutoPtr<manager::CPlayerManager> players = core->GetPlayerManager())
        players->SetUserAddFbFriend(task::CAbstractTask::GenerateTaskId(), handler, fbId, token);
}

}} // namespace QVTemplate::controller
