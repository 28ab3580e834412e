/*
 * Gives controllers their registration with the message manager, their reference count,
 * loading-overlay helpers and one policy for failed server requests. The constructor registers the
 * object for task, server and manager completions, and the destructor takes the same three
 * registrations back. The completion methods here only write a diagnostic, so a subclass overrides
 * the ones it needs. A subclass passes a failed reply to HandleGeneralServerErr, which picks a
 * popup from the transport result, the salt, the success flag and the error text, and hands it to
 * the popup queue. The loading helpers act on whatever scene is running at the moment of the call.
 */
#include "QVTemplate/controller/CBaseController.h"

#include <iostream>

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVFramework/userdefault/IQVUserDefault.h"
#include "QVTemplate/controller/CForceRestartPopupController.h"
#include "QVTemplate/controller/CGenericPopupController.h"
#include "QVTemplate/controller/CPopupQueueController.h"
#include "QVTemplate/controller/CStorePopupControllerAbstract.h"
#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/manager/CGAManager.h"
#include "QVTemplate/manager/CMessageManager.h"
#include "QVTemplate/server/CQVServerCommunicator.h"
#include "QVTemplate/server/CQVServerData.h"
#include "QVTemplate/storage/model/popup/CGenericPopupInfo.h"
#include "QVTemplate/ui/base/layer/CBaseScene.h"
#include "app/Config.h"
#include "engine/base/Director.h"

namespace QVTemplate { namespace controller {

namespace {

const int kDailyLimitErrorCode = 30000;
const int kAnalyticsConnections = 6;
const int kAnalyticsOpenNoNetwork = 10;

// Null when no scene runs or the running one is not a CBaseScene; dynamic_cast accepts a null
// pointer, so callers need just the one test. The scene is looked up on each call and no pointer
// to it is kept.
ui::CBaseScene* RunningScene()
{
    return dynamic_cast<ui::CBaseScene*>(engine::Director::getInstance()->getRunningScene());
}

} // namespace

CBaseController::CBaseController()
{
    // The registrations are undone one for one in the destructor; a handler kind added here must
    // be removed there too, or the message manager would keep a pointer to a deleted controller.
    Poco::SharedPtr<manager::CMessageManager> messages = manager::CCore::GetInstance()->GetMessageManager();
    task::IServerHandler* server = this;
    messages->RegTaskHandler(server);
    messages->RegServerHandler(server);
    messages->RegManagerHandler(this);
}

CBaseController::~CBaseController()
{
    // GetExisting may yield null, for instance when the core has gone first; there is then no
    // registry to leave and the destructor simply ends.
    Poco::AutoPtr<manager::CCore> core = manager::CCore::GetExisting();
    if (!core)
        return;
    Poco::SharedPtr<manager::CMessageManager> messages = core->GetMessageManager();
    task::IServerHandler* server = this;
    messages->UnRegTaskHandler(server);
    messages->UnRegServerHandler(server);
    messages->UnRegManagerHandler(this);
}

int CBaseController::duplicate()
{
    return m_refCount.Increment();
}

int CBaseController::release()
{
    // The count is copied to a local because the object, m_refCount included, is gone after delete
    // this; nothing below may touch a member.
    const int count = m_refCount.Decrement();
    if (count == 0)
        delete this;
    return count;
}

void CBaseController::OnActionCompleted(int, int, Poco::AutoPtr<storage::CAbstractManagerData>)
{
    QV_LOG_DEBUG("CBaseController::OnActionCompleted! You should implement in your Controller!");
}

void CBaseController::OnServerCompleted(int, int, Poco::AutoPtr<server::CQVServerCommunicator>,
                                        Poco::AutoPtr<server::CQVServerData>)
{
    QV_LOG_DEBUG("CBaseController::OnServerCompleted! You should implement in your Controller!");
}

void CBaseController::OnTaskCompleted(int, int, task::CAbstractTaskPtr)
{
    std::cout << "CBaseController::OnTaskCompleted! You should implement in your Controller!" << std::endl;
}

void CBaseController::ShowLoading(ELoadingType type, ELoadingNextBtnTo next)
{
    if (ui::CBaseScene* scene = RunningScene())
        scene->ShowLoading(type, next);
}

void CBaseController::RemoveLoading()
{
    if (ui::CBaseScene* scene = RunningScene())
        scene->RemoveLoading();
}

void CBaseController::UpdateCurrentSenceUserInfo()
{
    if (ui::CBaseScene* scene = RunningScene())
        scene->UpdateUserInfo();
}

// In order, the first that holds decides:
//   code 0                         -> nothing, false
//   the HTTP job failed            -> restart popup and the "no network" event
//   "salt" set                     -> forget the log-in (keys 1-4), restart popup
//   "suc" true                     -> nothing, false
//   "Insufficient Chip" / "Gold"   -> the store on the chips / gold tab
//   any other message              -> "Daily Limit Reached" for err_code 30000, else nothing
bool CBaseController::HandleGeneralServerErr(int code, Poco::AutoPtr<server::CQVServerCommunicator> communicator,
                                             Poco::AutoPtr<server::CQVServerData> data)
{
    // For callers that do not need to know whether a popup went up; the flag is dropped and only
    // the handled result is passed on.
    bool shown = false;
    return HandleGeneralServerErr(code, communicator, data, shown);
}

bool CBaseController::HandleGeneralServerErr(int code, Poco::AutoPtr<server::CQVServerCommunicator> communicator,
                                             Poco::AutoPtr<server::CQVServerData> data, bool& popupShown)
{
    // Cleared before the first return, so the caller's flag is defined on every path and turns
    // true only where a popup is queued.
    popupShown = false;
    if (code == 0)
        return false;
    // Tested before the reply is looked at: a positive job result counts as a network failure even
    // if some data came along.
    if (communicator && communicator->GetOutputParam().m_iResultCode > 0)
    {
        QV_LOG_INFO("Internet Error. IQVHttp Return Code = %d", communicator->GetOutputParam().m_iResultCode);
        ShowNetworkErrorPopup();
        popupShown = true;
        return true;
    }
    // A caller may pass no data; the communicator's own copy then stands in, and only when that is
    // missing too is it treated as a failed connection.
    if (!data)
        data = communicator ? communicator->GetServerData() : Poco::AutoPtr<server::CQVServerData>();
    if (!data)
    {
        // No reply at all is a transport failure as far as the user is concerned.
        ShowNetworkErrorPopup();
        popupShown = true;
        return true;
    }
    // The salt is tested before the success flag, so a reply that carries one forces a new log-in
    // even when it also says "suc" true.
    if (!data->GetSalt().empty())
    {
        QV_LOG_INFO("Salt > 0, force to re login");
        // The stored log-in is wiped before the popup is shown, so that the start that follows
        // finds player id 0 and empty tokens. Without a store the popup still appears.
        if (Poco::SharedPtr<QVFramework::IQVUserDefault> store = manager::CCore::GetInstance()->GetUserDefault())
        {
            store->SetInt64(QVFramework::eUSERDEFAULT_PLAYER_ID, 0);
            store->SetString(QVFramework::eUSERDEFAULT_TOKEN, "");
            store->SetString(QVFramework::eUSERDEFAULT_FB_ID, "");
            store->SetString(QVFramework::eUSERDEFAULT_FB_TOKEN, "");
        }
        ShowRestartPopup();
        popupShown = true;
        return true;
    }
    // A nonzero code with a successful reply is not an error here; the caller gets false and goes
    // on.
    if (data->GetSuc())
        return false;

    std::string message = data->GetErrMsg();
    // The substitute text matches neither store message below, so an empty error text ends in the
    // last branch.
    if (message.empty())
        message = "SERVER ERROR";
    QV_LOG_INFO("Server Request ERROR : %s", message.c_str());
    Poco::SharedPtr<CPopupQueueController> queue = CPopupQueueController::GetInstance();
    // The whole text is compared, including case: "Insufficient Chip" opens the store, while
    // "insufficient chips" would fall through to the generic branch.
    if (message == "Insufficient Chip")
    {
        queue->PopNow(new CStorePopupControllerAbstract(ui::CStorePopupAbstract::eSTORE_TAB_CHIPS,
                                                        "You don't have enough chips!"),
                      new storage::CBaseInfo());
        popupShown = true;
        return true;
    }
    if (message == "Insufficient Gold")
    {
        queue->PopNow(new CStorePopupControllerAbstract(ui::CStorePopupAbstract::eSTORE_TAB_GOLD,
                                                        "You don't have enough golds!"),
                      new storage::CBaseInfo());
        popupShown = true;
        return true;
    }
    std::cout << "CBaseController::HandleGeneralServerErr - Other Error Msg: " << message << std::endl;
    // Code 30000 shows the server's own text under a fixed title. Another code, say 30001, is only
    // logged: the result is still true, but popupShown stays false and the caller must offer a way
    // on itself.
    if (data->GetErrorCode() == kDailyLimitErrorCode)
    {
        Poco::AutoPtr<storage::CGenericPopupInfo> info = new storage::CGenericPopupInfo();
        info->SetType(storage::CGenericPopupInfo::ePOPUPTYPE_MESSAGE);
        info->SetButtonType(storage::CGenericPopupInfo::eBUTTONTYPE_OK);
        info->SetWithCloseButton(false);
        info->SetTitle("Daily Limit Reached");
        info->SetMessage(message);
        queue->PopNow(new CGenericPopupController(), info.cast<storage::CBaseInfo>());
        popupShown = true;
    }
    return true;
}

void CBaseController::ShowRestartPopup()
{
    Poco::AutoPtr<storage::CGenericPopupInfo> info = new storage::CGenericPopupInfo();
    info->SetType(storage::CGenericPopupInfo::ePOPUPTYPE_MESSAGE);
    info->SetButtonType(storage::CGenericPopupInfo::eBUTTONTYPE_OK);
    // No close button, which leaves OK as the one button configured here, and the popup runs under
    // CForceRestartPopupController instead of the generic controller.
    info->SetWithCloseButton(false);
    info->SetTitle(Config::s_strMsgPopupInternetErrTitle);
    info->SetMessage(Config::s_strMsgPopupInternetErrContent);
    info->SetOkButtonText(Config::s_strMsgPopupInternetErrBtn);
    CPopupQueueController::GetInstance()->PopNow(new CForceRestartPopupController(), info.cast<storage::CBaseInfo>());
}

void CBaseController::ShowNetworkErrorPopup()
{
    // The popup comes first and does not depend on analytics: without a GA manager only the event
    // is skipped. The forced log-in calls ShowRestartPopup directly and so sends no "no network"
    // event.
    ShowRestartPopup();
    if (Poco::SharedPtr<manager::CGAManager> ga = manager::CCore::GetInstance()->GetGAManager())
        ga->SendEvent(kAnalyticsConnections, kAnalyticsOpenNoNetwork, "");
}

}} // namespace QVTemplate::controller
