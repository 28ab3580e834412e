/*
 * Carries the game from its start-up task to the main menu. EnterGame starts the task and the
 * product-list refresh; the task's result then picks the menu, the view's log-in choice or an
 * error popup. The Facebook road is a chain of callbacks: LoginWithFb leads to OnActionCompleted,
 * which asks for the user info, is called again with it and runs LinkFb, whose result comes back
 * through OnTaskCompleted. Managers receive this object as a raw pointer, so the destructor has to
 * withdraw it from them.
 */
#include "QVTemplate/controller/startup/CStartupControllerAbstract.h"

#include <iostream>

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVFramework/userdefault/IQVUserDefault.h"
#include "QVTemplate/controller/CForceRestartPopupController.h"
#include "QVTemplate/controller/CForceUpdatePopupController.h"
#include "QVTemplate/controller/startup/CLoginWithFbPopupController.h"
#include "QVTemplate/controller/CPopupQueueController.h"
#include "QVTemplate/iap/CIAPManager.h"
#include "QVTemplate/manager/CAccountManager.h"
#include "QVTemplate/manager/CAppsManager.h"
#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/manager/CFbManager.h"
#include "QVTemplate/manager/CGeneralManager.h"
#include "QVTemplate/manager/CMessageManager.h"
#include "QVTemplate/server/CQVServerCommunicator.h"
#include "QVTemplate/storage/model/popup/CGenericPopupInfo.h"
#include "QVTemplate/storage/model/user/CUser.h"
#include "QVTemplate/task/CAbstractTask.h"
#include "QVTemplate/task/CLinkFbTask.h"
#include "QVTemplate/task/CStartupTask.h"
#include "QVTemplate/ui/CMainMenuSceneAbstract.h"
#include "engine/base/Director.h"

namespace QVTemplate { namespace controller {

namespace {

// These have to match the codes that the tasks and managers report. Each callback looks only for
// its own: 3 and 53 in OnTaskCompleted, 34 in OnIAPCompleted, 2 and 17 in OnActionCompleted. Other
// codes are ignored there.
const int kOpFbLogin = 2;
const int kOpStartupTask = 3;
const int kOpFbGetUserInfo = 17;
const int kOpProductList = 34;
const int kOpLinkFbTask = 53;

// Compared with the start-up task's GetErrCode; a value outside this list ends in the internal
// error popup.
enum EStartupError
{
    eSTARTUP_ERR_UPDATE = 1,
    eSTARTUP_ERR_SERVER = 2,
};

// A null communicator gives a null envelope, so a failure that has no server reply can be passed
// on without a check by the caller.
Poco::AutoPtr<server::CQVServerData> EnvelopeOf(const server::CQVServerCommunicatorPtr& communicator)
{
    return communicator.isNull() ? Poco::AutoPtr<server::CQVServerData>() : communicator->GetServerData();
}

} // namespace

CStartupControllerAbstract::FpCreateScene CStartupControllerAbstract::s_fpCMainMenuScene = &ui::CreateMainMenuScene;

Poco::AutoPtr<CStartupControllerAbstract> CreateStartupController()
{
    return Poco::AutoPtr<CStartupControllerAbstract>(new CStartupControllerAbstract());
}

CStartupControllerAbstract::CStartupControllerAbstract()
    : m_pViewHandler(nullptr),
      m_iNumber(0),
      m_bIsShowPopup(false),
      m_bIsProductListUpdated(false),
      m_bIsStartupDone(false),
      m_bIsActNew(false),
      m_llLinkFbIncentive(0)
{
    Poco::AutoPtr<manager::CCore> core = manager::CCore::GetInstance();
    // The session is created here so that it exists before LoginWithFb can be called on this
    // controller.
    core->GetFbManager()->CreateSession();
    core->GetMessageManager()->RegIAPHandler(this);
}

CStartupControllerAbstract::~CStartupControllerAbstract()
{
    // Asks for the existing core only, since this object may outlive it; with no core left there
    // are no managers to withdraw from.
    Poco::AutoPtr<manager::CCore> core = manager::CCore::GetExisting();
    if (!core)
        return;
    core->GetMessageManager()->UnRegIAPHandler(this);
    // The Facebook manager keeps its handler as a plain pointer.
    core->GetFbManager()->UnSetImanagerHandler(this);
}

void CStartupControllerAbstract::EnterGame()
{
    Poco::AutoPtr<manager::CCore> core = manager::CCore::GetInstance();
    core->GetGeneralManager()->EnterGame(this);
    // The refresh and the start-up task report through different callbacks, and the way to the
    // menu does not wait for the product list.
    core->GetIAPManager()->UpdateProductList(task::CAbstractTask::GenerateTaskId(), this);
    core->PreloadSound();
}

void CStartupControllerAbstract::GotoMainMenuScene()
{
    // Without a factory, or when it returns null, the current scene stays.
    engine::Scene* scene = s_fpCMainMenuScene ? s_fpCMainMenuScene() : nullptr;
    if (scene)
        engine::Director::getInstance()->replaceScene(scene);
}

void CStartupControllerAbstract::LoginWithFb()
{
    QV_LOG_DEBUG("[CStartupControllerAbstract::LoginWithFb]Force login fb");
    manager::CFbManager* fb = manager::CCore::GetInstance()->GetFbManager();
    // The handler is set before the log-in starts, so that the result finds its way to
    // OnActionCompleted here.
    fb->SetIManagerHandle(this);
    fb->Login(false);
}

void CStartupControllerAbstract::LinkFb()
{
    // Stays up until the link result reaches OnTaskCompleted, which removes it on success and on
    // failure.
    ShowLoading(eLOADING_TYPE_NORMAL, eLOADING_NEXT_BTN_TO_NONE);
    Poco::AutoPtr<manager::CCore> core = manager::CCore::GetInstance();
    // The link data is read from the stored defaults and not from the callback's argument, so the
    // id, token and name have to be in the store by the time the user-info result arrives.
    Poco::SharedPtr<QVFramework::IQVUserDefault> store = core->GetUserDefault();
    std::string fbId, fbToken, fbName;
    store->GetString(QVFramework::eUSERDEFAULT_FB_ID, fbId);
    store->GetString(QVFramework::eUSERDEFAULT_FB_TOKEN, fbToken);
    store->GetString(QVFramework::eUSERDEFAULT_FB_NAME, fbName);
    std::cout << "GetUserDefault Fbid: " << fbId << std::endl;
    std::cout << "GetUserDefault FbName: " << fbName << std::endl;
    core->GetGeneralManager()->LinkFb(this, fbId, fbName, fbToken);
}

// Here the tag argument decides, and the sender is not looked at. The popup gets the values kept
// from the start-up result, or false and 0 if none has been stored yet.
void CStartupControllerAbstract::OnButtonPressed(engine::Object*, unsigned int tag)
{
    if (tag == kTagLoginWithFb)
        LoginWithFb();
    else if (tag == kTagLoginWithFbPopup)
        CPopupQueueController::GetInstance()->PopNow(new CLoginWithFbPopupController(m_bIsActNew, m_llLinkFbIncentive),
                                                     new storage::CBaseInfo());
}

void CStartupControllerAbstract::OnTaskCompleted(int code, int operation, task::CAbstractTaskPtr t)
{
    if (operation == kOpStartupTask)
    {
        std::cout << "eOP_STARTUP_TASK complete" << std::endl;
        Poco::AutoPtr<task::CStartupTask> startup = t.cast<task::CStartupTask>();
        if (code != 0)
        {
            // A null task counts as error 0 and ends in the internal error popup. The two branches
            // that use startup are therefore reached only when it is not null.
            const int error = startup.isNull() ? 0 : startup->GetErrCode();
            Poco::AutoPtr<storage::CGenericPopupInfo> info = new storage::CGenericPopupInfo();
            info->SetType(storage::CGenericPopupInfo::ePOPUPTYPE_MESSAGE);
            info->SetButtonType(storage::CGenericPopupInfo::eBUTTONTYPE_OK);
            info->SetWithCloseButton(false);
            if (error == eSTARTUP_ERR_UPDATE)
            {
                info->SetTitle("Update Available");
                info->SetMessage("Please install the latest version to continue.");
                info->SetOkButtonText("Update Now");
                CPopupQueueController::GetInstance()->PopNow(new CForceUpdatePopupController(startup->GetAppStoreLink()),
                                                             info.cast<storage::CBaseInfo>());
            }
            else if (error == eSTARTUP_ERR_SERVER)
            {
                bool shown = false;
                HandleGeneralServerErr(code, startup->GetErrSC(), EnvelopeOf(startup->GetErrSC()), shown);
                // An error the policy handles without a popup (a 500, a reply that does not
                // read, an unknown message) would leave the start on "Connecting..." for good.
                if (!shown)
                    ShowRestartPopup();
            }
            else
            {
                info->SetTitle("ERROR");
                info->SetMessage("INTERNAL ERROR");
                CPopupQueueController::GetInstance()->PopNow(new CForceRestartPopupController(),
                                                             info.cast<storage::CBaseInfo>());
            }
            return;
        }
        // Set before the next screen is chosen, so IsStartupDone is true even when no view handler
        // is there to show the log-in choice.
        m_bIsStartupDone = true;
        Poco::AutoPtr<manager::CCore> core = manager::CCore::GetInstance();
        storage::CUserPtr user = core->GetAccountManager()->GetCurrentUser();
        // Both a missing user and one without a Facebook id go on to the log-in choice.
        if (!user.isNull() && !user->GetFbid().empty())
        {
            GotoMainMenuScene();
            return;
        }
        if (!m_pViewHandler)
            return;
        // Kept in members because the view may ask for the Facebook popup later, when the task is
        // no longer at hand; OnButtonPressed builds the popup from them.
        m_bIsActNew = startup->GetIsActNew();
        m_llLinkFbIncentive = startup->GetLinkFbIncentive();
        core->GetAppsManager()->SetLinkFbIncentive(m_llLinkFbIncentive);
        m_pViewHandler->GotoLogin(m_bIsActNew, m_llLinkFbIncentive);
        return;
    }
    if (operation == kOpLinkFbTask)
    {
        QV_LOG_DEBUG("eOP_LINK_FB_TASK complete");
        Poco::AutoPtr<task::CLinkFbTask> link = t.cast<task::CLinkFbTask>();
        if (code != 0)
        {
            // The cast gives null for a task of another type, in which case the error is handled
            // without a communicator or envelope.
            server::CQVServerCommunicatorPtr failed = link.isNull() ? server::CQVServerCommunicatorPtr() : link->GetErrSC();
            HandleGeneralServerErr(code, failed, EnvelopeOf(failed));
        }
        else
            GotoMainMenuScene();
        RemoveLoading();
    }
}

// The result code is not looked at: the flag says that the refresh has ended, not that it brought
// products.
void CStartupControllerAbstract::OnIAPCompleted(int, int operation, task::CAbstractTaskPtr)
{
    if (operation != kOpProductList)
        return;
    QV_LOG_DEBUG("Startup Update IAP Product List Done");
    m_bIsProductListUpdated = true;
}

void CStartupControllerAbstract::OnActionCompleted(int code, int operation, Poco::AutoPtr<storage::CAbstractManagerData>)
{
    QV_LOG_DEBUG("CStartupControllerAbstract::OnActionCompleted");
    if (operation == kOpFbLogin)
    {
        QV_LOG_DEBUG("eOP_FBLOGIN: %d", operation);
        // A failed log-in ends the chain here, and the player stays on the current screen. On
        // success the user info is requested, and its result comes back to this same method under
        // the other code.
        if (code == 0)
            manager::CCore::GetInstance()->GetFbManager()->GetUserInfo({"id", "first_name", "name"});
    }
    else if (operation == kOpFbGetUserInfo)
    {
        QV_LOG_DEBUG("eOP_FBGET_USER_INFO: %d", operation);
        // Without the user's Facebook facts there is nothing to link with.
        if (code == 0)
            LinkFb();
    }
}

}} // namespace QVTemplate::controller
