/*
 * Drives the screen of Facebook gift requests: it loads the list, claims gifts singly or all at
 * once, removes rows and links a Facebook account. Linking is a chain of answers: login, then user
 * info, then the server's add-friend answer, which reloads the requests. Claims go to the gift
 * manager or a task, and their answers are matched to rows by request id because m_spFbRequestList
 * may have been replaced or shortened meanwhile. After a change to the rows, Refresh hands the
 * list to the view handler.
 */
#include "QVTemplate/controller/gift/CFbSendRecGiftsControllerAbstract.h"

#include <iostream>

#include <json/json.h>

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVFramework/userdefault/IQVUserDefault.h"
#include "QVTemplate/controller/CGenericPopupController.h"
#include "QVTemplate/controller/CPopupQueueController.h"
#include "QVTemplate/controller/gift/IFbSendRecGiftsViewHandler.h"
#include "QVTemplate/manager/CAppsManager.h"
#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/manager/CFbManager.h"
#include "QVTemplate/manager/CGiftManager.h"
#include "QVTemplate/manager/CPlayerManager.h"
#include "QVTemplate/server/CQVServerData.h"
#include "QVTemplate/server/api/CActionClaimGift.h"
#include "QVTemplate/storage/model/popup/CGenericPopupInfo.h"
#include "QVTemplate/task/CAbstractTask.h"
#include "QVTemplate/task/CFbAcceptAllGiftsTask.h"
#include "QVTemplate/ui/gift/CFbSendRecGiftsCellLayerAbstract.h"
#include "engine/nodes/Node.h"

namespace QVTemplate { namespace controller {

namespace {
const int kButtonSound = 2;
} // namespace

// Starts at the default factory below; a function of the same signature assigned here changes what
// callers of the pointer get.
CFbSendRecGiftsControllerAbstract::FpCreateFbSendRecGiftsController
    CFbSendRecGiftsControllerAbstract::s_fpCreateFbSendRecGiftsController = &CreateFbSendRecGiftsController;

Poco::AutoPtr<CFbSendRecGiftsControllerAbstract> CreateFbSendRecGiftsController()
{
    return Poco::AutoPtr<CFbSendRecGiftsControllerAbstract>(new CFbSendRecGiftsControllerAbstract());
}

CFbSendRecGiftsControllerAbstract::CFbSendRecGiftsControllerAbstract()
    : m_pViewHandler(nullptr), m_iSelectedIndex(0), m_bAcceptAllInFlight(false)
{
}

CFbSendRecGiftsControllerAbstract::~CFbSendRecGiftsControllerAbstract()
{
    // The core may be gone by the time this runs, hence the null check. Where it still exists, the
    // Facebook manager has to drop both handler registrations, which were made with a plain
    // pointer to this object and would dangle after it.
    Poco::AutoPtr<manager::CCore> core = manager::CCore::GetExisting();
    if (core && core->GetFbManager())
    {
        core->GetFbManager()->UnSetFbRequestImanagerHandler(this);
        core->GetFbManager()->UnSetImanagerHandler(this);
    }
}

void CFbSendRecGiftsControllerAbstract::SetFbSendRecGiftsViewHandler(IFbSendRecGiftsViewHandler* handler)
{
    // The handler is kept as a plain pointer and not owned, so the view must set null here before
    // it goes away; Refresh copes with null.
    m_pViewHandler = handler;
}

void CFbSendRecGiftsControllerAbstract::Refresh()
{
    // The list may be null here, before the first answer or after an empty one, so the handler has
    // to accept that.
    if (m_pViewHandler)
        m_pViewHandler->RefreshFbRequestList(m_spFbRequestList);
}

void CFbSendRecGiftsControllerAbstract::GetFbRequest()
{
    manager::CFbManager* fb = manager::CCore::GetInstance()->GetFbManager();
    if (fb && fb->IsLogin())
    {
        // The handler is registered before the request goes out, so that the answer finds it. That
        // answer arrives in OnActionCompleted as kFbRequestsOperation, which also takes down the
        // overlay shown here.
        fb->SetFbRequestIManagerHandle(this);
        fb->GetOutstandingRequests();
        ShowLoading(eLOADING_TYPE_NORMAL);
        return;
    }
    // Without a login nothing is fetched and no overlay appears; the view is redrawn with the list
    // already held.
    Refresh();
}

void CFbSendRecGiftsControllerAbstract::ShowMessage(const std::string& title, const std::string& message, bool yesNo)
{
    Poco::AutoPtr<storage::CGenericPopupInfo> info = new storage::CGenericPopupInfo();
    info->SetType(storage::CGenericPopupInfo::ePOPUPTYPE_MESSAGE);
    info->SetButtonType(yesNo ? storage::CGenericPopupInfo::eBUTTONTYPE_YES_NO : storage::CGenericPopupInfo::eBUTTONTYPE_OK);
    info->SetWithCloseButton(false);
    info->SetTitle(title);
    info->SetMessage(message);
    // The yes/no form alone gets a handler: its Yes comes back to OnPopupEvent, while the OK form
    // is a notice whose button needs no answer.
    if (yesNo)
    {
        info->SetYesButtonText("Change Account");
        info->SetNoButtonText("Close");
        info->SetHandler(this);
    }
    CPopupQueueController::GetInstance()->PopNow(new CGenericPopupController(), info.cast<storage::CBaseInfo>());
}

void CFbSendRecGiftsControllerAbstract::OnButtonPressed(engine::Object* sender, unsigned int)
{
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node)
        return;
    const int tag = node->getTag();
    // Foreign tags leave before the sound is played.
    if (tag != kAcceptAllTag && tag != kSendTag && tag != kFbTag)
        return;
    Poco::AutoPtr<manager::CCore> core = manager::CCore::GetInstance();
    core->PlaySound(kButtonSound, false);
    manager::CFbManager* fb = core->GetFbManager();
    if (!fb)
        return;
    if (tag == kAcceptAllTag)
    {
        QV_LOG_DEBUG("CFbSendRecGiftsControllerAbstract::OnButtonPressed eBUTTONTAG_ACCEPTALL");
        // One accept-all at a time: a second task would claim the same requests again.
        if (m_spFbRequestList.isNull() || m_bAcceptAllInFlight)
            return;
        // The requests not claimed and with no claim under way; the task copies them.
        storage::CFbRequestDataVectorPtr open(new storage::CFbRequestDataVector);
        // The new vector shares the request objects with the list, but adding to it leaves the
        // list itself unchanged. Suppose A is claimed, B has a claim under way and C is untouched:
        // open then holds C alone.
        if (storage::CFbRequestDataVectorPtr requests = m_spFbRequestList->GetFbRequestDataList())
            for (const storage::CFbRequestDataPtr& request : *requests)
                if (!request.isNull() && !request->GetIsRequested() && !IsClaimInFlight(request->GetRequestId()))
                    open->push_back(request);
        // Nothing left to claim: a claim of a claimed request would only be refused.
        if (open->empty())
            return;
        // The flag and the ids are set before the task starts, so an accept press on one of these
        // rows is refused from here until OnTaskCompleted clears both.
        m_bAcceptAllInFlight = true;
        m_acceptAllIds.clear();
        for (const storage::CFbRequestDataPtr& request : *open)
            m_acceptAllIds.insert(request->GetRequestId());
        fb->AcceptAllGifts(this, open);
    }
    else if (tag == kSendTag)
    {
        QV_LOG_DEBUG("CFbSendRecGiftsControllerAbstract::OnButtonPressed eBUTTONTAG_SEND");
        // No recipients: Facebook's own friend picker chooses them.
        if (fb->IsLogin())
            fb->SendRequest(std::vector<std::string>());
    }
    else
    {
        QV_LOG_DEBUG("CFbSendRecGiftsControllerAbstract::OnButtonPressed eBUTTONTAG_FB");
        if (!fb->IsLogin())
        {
            // Registered before Login, whose answer continues the link in OnActionCompleted under
            // kFbLoginOperation.
            fb->SetIManagerHandle(this);
            fb->Login(false);
            return;
        }
        QV_LOG_DEBUG("Already connected");
        std::string name;
        // The name stays empty when there is no store; the message is shown all the same.
        if (Poco::SharedPtr<QVFramework::IQVUserDefault> store = core->GetUserDefault())
            store->GetString(QVFramework::eUSERDEFAULT_FB_NAME, name);
        ShowMessage("Facebook",
                    "Connecting " + name + " \n Please log out of Facebook in order to change accounts.", true);
    }
}

void CFbSendRecGiftsControllerAbstract::OnPopupEvent(std::string, int button)
{
    // Any other button leaves the current account connected.
    if (button != kYes)
        return;
    manager::CFbManager* fb = manager::CCore::GetInstance()->GetFbManager();
    if (!fb)
        return;
    // Logs out first, then in again, so another account can be picked.
    fb->SetIManagerHandle(this);
    fb->Login(true);
}

void CFbSendRecGiftsControllerAbstract::OnCellButtonPressed(ui::CFbSendRecGiftsCellLayerAbstract* cell, int tag,
                                                            int index)
{
    QV_LOG_DEBUG("iCellButtonTag: %d", tag);
    // Recorded before the checks, so the selected index changes even when the cell carries no
    // request.
    m_iSelectedIndex = index;
    storage::CFbRequestDataPtr request = cell ? cell->GetFbRequestData() : storage::CFbRequestDataPtr();
    if (request.isNull())
        return;
    if (tag == kCellAcceptTag)
    {
        QV_LOG_DEBUG("CFbSendRecGiftsControllerAbstract::OnCellButtonPressed eBUTTONTAG_CELL_ACCEPT");
        // A claimed request, or one whose claim is under way, is not claimed again.
        if (request->GetIsRequested() || IsClaimInFlight(request->GetRequestId()) ||
            (m_bAcceptAllInFlight && IsInAcceptAll(request->GetRequestId())))
            return;
        // From here the row counts as having a claim under way until ClaimAnswered hears from the
        // server.
        Claim(request);
    }
    else if (tag == kCellRemoveTag)
    {
        QV_LOG_DEBUG("CFbSendRecGiftsControllerAbstract::OnCellButtonPressed eBUTTONTAG_CELL_REMOVE");
        // The answer of a claim under way needs its request: the row stays until then.
        if (IsClaimInFlight(request->GetRequestId()) || m_spFbRequestList.isNull())
            return;
        // A claimed request had its Facebook deletion asked for when its claim was answered, so
        // only an unclaimed one is deleted here.
        if (!request->GetIsRequested())
            if (manager::CFbManager* fb = manager::CCore::GetInstance()->GetFbManager())
                fb->DeleteRequest(request->GetRequestId());
        storage::CFbRequestDataVectorPtr requests = m_spFbRequestList->GetFbRequestDataList();
        // The row is found by object identity, not by id. Erasing invalidates the iterator, so the
        // loop has to stop right after it. If the list was replaced since the cell was drawn, no
        // row matches and the list stays as it is.
        if (!requests.isNull())
            for (auto it = requests->begin(); it != requests->end(); ++it)
                if (it->get() == request.get())
                {
                    requests->erase(it);
                    break;
                }
        Refresh();
    }
}

// Reads the sender and item ids from the request's JSON text and sends the claim. Text that does
// not parse is logged but does not by itself stop the claim; a value that is not an object leaves
// both ids at 0, and the claim then goes out with the request id and zeros.
void CFbSendRecGiftsControllerAbstract::Claim(const storage::CFbRequestDataPtr& request)
{
    Json::Value value;
    Json::CharReaderBuilder builder;
    std::string errors;
    const std::string text = request->GetData();
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    if (!reader->parse(text.data(), text.data() + text.size(), &value, &errors))
        std::cout << "Error parsing json response: reason = " << errors << "\n, response = " << text << std::endl;
    long long fromPid = 0;
    int itemId = 0;
    if (value.isObject())
    {
        // A missing member is added as null by this access and read as 0 further down. The second
        // lookup may add a member too, but that does not invalidate the first reference.
        const Json::Value& fpid = value["fpid"];
        const Json::Value& iid = value["iid"];
        // Both members are checked before either is converted, because asInt64 and asInt throw on
        // values they cannot convert. A quoted number such as "12" is a string and is refused
        // here.
        if ((!fpid.isNull() && !fpid.isIntegral()) || (!iid.isNull() && !iid.isIntegral()))
        {
            std::cout << __FILE__ << ":" << __FUNCTION__ << ":" << __LINE__
                      << ": exception caught: a member of the request data is not a number" << std::endl;
            return;
        }
        // A whole number the claim cannot carry (the sender's id is 64-bit, the item 32-bit).
        if ((!fpid.isNull() && !fpid.isInt64()) || (!iid.isNull() && !iid.isInt()))
        {
            // An item id of 3000000000 is whole and passes the first test, but exceeds a 32-bit
            // int and ends here; the same number as fpid fits in 64 bits and is accepted.
            std::cout << __FILE__ << ":" << __FUNCTION__ << ":" << __LINE__
                      << ": exception caught: a member of the request data is not convertible to int" << std::endl;
            return;
        }
        fromPid = fpid.isNull() ? 0 : fpid.asInt64();
        itemId = iid.isNull() ? 0 : iid.asInt();
    }
    // Entered after the early returns, so refused data does not leave the row blocked, and before
    // the send, so the claim is on record when the answer comes. ClaimAnswered erases the id.
    m_claimsInFlight.insert(request->GetRequestId());
    manager::CCore::GetInstance()->GetGiftManager()->ClaimGift(task::CAbstractTask::GenerateTaskId(), this,
                                                               request->GetRequestId(), fromPid, itemId);
    // The row shows its claim under way.
    Refresh();
}

void CFbSendRecGiftsControllerAbstract::OnActionCompleted(int code, int operation,
                                                          Poco::AutoPtr<storage::CAbstractManagerData> data)
{
    QV_LOG_DEBUG("[CFbSendRecGiftsControllerAbstract::OnActionCompleted]: %d", operation);
    manager::CFbManager* fb = manager::CCore::GetInstance()->GetFbManager();
    if (operation == kFbRequestsOperation)
    {
        // The cast gives null for data of another type; the list is then null and the size logged
        // as 0.
        Poco::AutoPtr<storage::CFbRequestDataList> list = data.cast<storage::CFbRequestDataList>();
        // The whole list is replaced, so rows held from before are no longer the ones on screen.
        // Answers to earlier claims therefore look up their row by id.
        m_spFbRequestList = list;
        const int size = list.isNull() || list->GetFbRequestDataList().isNull()
                             ? 0
                             : static_cast<int>(list->GetFbRequestDataList()->size());
        QV_LOG_DEBUG("[CFbSendRecGiftsControllerAbstract::size]: %d", size);
        Refresh();
        RemoveLoading();
    }
    else if (operation == kFbLoginOperation)
    {
        QV_LOG_DEBUG("eOP_FBLOGIN: %d", code);
        // A failed login ends the chain before the overlay is shown, so there is nothing to take
        // down.
        if (code != 0 || !fb)
            return;
        // Stays up until the user-info answer, whose branch below removes it whatever the code is.
        ShowLoading(eLOADING_TYPE_NORMAL);
        fb->GetUserInfo({"id", "first_name", "name"});
    }
    else if (operation == kFbUserInfoOperation)
    {
        QV_LOG_DEBUG("eOP_FBGET_USER_INFO: %d", code);
        // Credentials: read and sent, never logged.
        std::string fbId, fbToken;
        if (Poco::SharedPtr<QVFramework::IQVUserDefault> store = manager::CCore::GetInstance()->GetUserDefault())
        {
            store->GetString(QVFramework::eUSERDEFAULT_FB_ID, fbId);
            store->GetString(QVFramework::eUSERDEFAULT_FB_TOKEN, fbToken);
        }
        // A failed user-info answer links nothing: the stored facts may be stale.
        if (code == 0)
            manager::CCore::GetInstance()->GetPlayerManager()->SetUserAddFbFriend(task::CAbstractTask::GenerateTaskId(),
                                                                                 this, fbId, fbToken);
        // Runs after a failed answer too; together with the next line it ends the wait that the
        // login branch began.
        UpdateCurrentSenceUserInfo();
        RemoveLoading();
    }
}

void CFbSendRecGiftsControllerAbstract::OnServerCompleted(int code, int operation,
                                                          Poco::AutoPtr<server::CQVServerCommunicator> communicator,
                                                          Poco::AutoPtr<server::CQVServerData> data)
{
    if (operation != kAddFbFriendOperation && operation != kClaimGiftOperation)
        return;
    QV_LOG_DEBUG("Begin");
    // Comes before the error handling and runs for failed claims as well, so that the row is
    // released whatever the code is.
    if (operation == kClaimGiftOperation)
        ClaimAnswered(code, data);
    // The error handler stands first in the condition so that it sees the answers of both
    // operations; behind the last test, only a successful account link goes on.
    if (!HandleGeneralServerErr(code, communicator, data) && code == 0 && operation == kAddFbFriendOperation)
    {
        ShowMessage("Facebook", "Connect Success.", false);
        // The account is linked now, so its outstanding requests are loaded, which closes the
        // chain started by the login button.
        GetFbRequest();
    }
    QV_LOG_DEBUG("End");
}

void CFbSendRecGiftsControllerAbstract::ClaimAnswered(int code, const Poco::AutoPtr<server::CQVServerData>& data)
{
    Poco::SharedPtr<server::CActionClaimGift> claim;
    // An action of another type casts to null, and without a claim there is no request id to work
    // with.
    if (!data.isNull() && !data->GetAction().isNull())
        claim = data->GetAction().cast<server::CActionClaimGift>();
    if (claim.isNull())
        return;
    const std::string requestId = claim->GetFbRequestId();
    m_claimsInFlight.erase(requestId);
    if (code != 0)
    {
        // The row is not marked as claimed, and the redraw reflects that its claim is no longer
        // under way.
        Refresh();
        return;
    }
    // The answer names its request: the list may have changed since the press.
    storage::CFbRequestDataPtr request = FindRequest(requestId);
    manager::CFbManager* fb = manager::CCore::GetInstance()->GetFbManager();
    // The row may have been dropped from the list since the press. The shared request object is
    // changed before Refresh, so the redraw already shows the claim and the gift's name.
    if (!request.isNull())
    {
        request->SetIsRequested(true);
        request->SetGiftName(claim->GetGiftname());
    }
    Refresh();
    UpdateCurrentSenceUserInfo();
    if (fb)
    {
        // The sender's id comes from the row, so the request back to the sender is skipped when
        // the row is gone. The deletion needs no more than the id and is made either way.
        if (!request.isNull())
            fb->SendRequest(std::vector<std::string>{request->GetSenderId()});
        fb->DeleteRequest(requestId);
    }
}

void CFbSendRecGiftsControllerAbstract::OnTaskCompleted(int code, int operation, task::CAbstractTaskPtr task)
{
    QV_LOG_DEBUG("CFbSendRecGiftsControllerAbstract::OnTaskCompleted");
    if (operation == kAcceptAllOperation)
    {
        // Cleared before the code is looked at, so that a failed run does not keep the accept-all
        // button blocked.
        m_bAcceptAllInFlight = false;
        m_acceptAllIds.clear();
        Poco::AutoPtr<task::CFbAcceptAllGiftsTask> all = task.cast<task::CFbAcceptAllGiftsTask>();
        // On failure no row is marked, and the task's own message is shown, or an empty one if the
        // task is of another type.
        if (code != 0)
            ShowMessage("Daily Limit Reached", all.isNull() ? std::string() : all->GetErrMsg(), false);
        else if (!all.isNull())
            AcceptAllAnswered(all->GetSortedRequestDataVector(), all->GetRequesstIdList(), all->GetFbSenderList());
    }
    // The claims of this controller show no overlay, so there is none of its own to take away.
}

// Carries the task's results over to the rows still listed, then tidies up on Facebook. Suppose A,
// B and C were claimed and B's row was removed meanwhile: listed becomes A and C, those two rows
// are marked, and only their requests are deleted below.
void CFbSendRecGiftsControllerAbstract::AcceptAllAnswered(const storage::CFbRequestDataVectorPtr& answered,
                                                          const std::vector<std::string>& claimed,
                                                          const std::vector<std::string>& senders)
{
    // The task's own copies carry its answers; they land on the listed rows by request id.
    std::set<std::string> listed;
    if (!answered.isNull())
        for (const storage::CFbRequestDataPtr& copy : *answered)
        {
            // Copies the task did not mark are passed over, so a partly finished run marks just
            // the claimed rows.
            if (copy.isNull() || !copy->GetIsRequested())
                continue;
            storage::CFbRequestDataPtr request = FindRequest(copy->GetRequestId());
            if (request.isNull())
                continue; // removed meanwhile: it stays removed, and was deleted then
            request->SetIsRequested(true);
            request->SetGiftName(copy->GetGiftName());
            listed.insert(copy->GetRequestId());
        }
    Refresh();
    UpdateCurrentSenceUserInfo();
    if (manager::CFbManager* fb = manager::CCore::GetInstance()->GetFbManager())
    {
        // Testing against listed avoids a second deletion of a request whose row was removed while
        // the task ran.
        for (const std::string& id : claimed)
            if (listed.count(id))
                fb->DeleteRequest(id);
        // The check matters because SendRequest with an empty list opens Facebook's friend picker,
        // as the send button does on purpose.
        if (!senders.empty())
            fb->SendRequest(senders);
    }
}

// Returns the listed object itself, so what a caller sets on it shows in the list at the next
// Refresh. The result is null when there is no list or no row with this id.
storage::CFbRequestDataPtr CFbSendRecGiftsControllerAbstract::FindRequest(const std::string& requestId) const
{
    storage::CFbRequestDataVectorPtr requests =
        m_spFbRequestList.isNull() ? storage::CFbRequestDataVectorPtr() : m_spFbRequestList->GetFbRequestDataList();
    storage::CFbRequestDataPtr found;
    // The loop runs to the end, so if two rows share an id the last one is returned.
    if (!requests.isNull())
        for (const storage::CFbRequestDataPtr& r : *requests)
            if (!r.isNull() && r->GetRequestId() == requestId)
                found = r;
    return found;
}

void CFbSendRecGiftsControllerAbstract::PopFacebookConnect()
{
    Poco::AutoPtr<storage::CGenericPopupInfo> info = new storage::CGenericPopupInfo();
    info->SetType(storage::CGenericPopupInfo::ePOPUPTYPE_MESSAGE);
    info->SetButtonType(storage::CGenericPopupInfo::eBUTTONTYPE_OK);
    info->SetWithCloseButton(true);
    info->SetTitle("");
    info->SetMessage("Connect Facebook to invite your friends!");
    info->SetOkButtonText("Connect");
    info->SetPopupTag("FacebookConnect");
    info->SetHandler(this);
    // Goes through AddPopup, unlike ShowMessage, which uses PopNow.
    CPopupQueueController::GetInstance()->AddPopup(new CGenericPopupController(), info.cast<storage::CBaseInfo>(), true);
    // The flag is cleared as soon as the popup has been handed to the queue, without waiting for
    // the user's answer.
    manager::CCore::GetInstance()->GetAppsManager()->SetCanPopConnectFacebook(false);
}

}} // namespace QVTemplate::controller
