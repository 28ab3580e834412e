/*
 * Stands between the Facebook bridge and the rest of the app: calls go out through the bridge, and
 * its answers come back through callbacks that store the token, id and name or report to one of
 * two handler slots. Reports travel through the group's message manager, so the group has to be
 * set, and a handler registered there, before that handler is put into a slot. One mutex guards
 * the settings and another the slots; both are released before a report goes out.
 */
#include "QVTemplate/manager/CFbManager.h"

#include <ctime>
#include <iostream>

#include <json/json.h>
#include <Poco/Exception.h>

#include "QVFramework/facebook/CQVFacebook.h"
#include "QVFramework/userdefault/IQVUserDefault.h"
#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/manager/CMessageManager.h"
#include "QVTemplate/server/api/CServerAPIRequest.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserInfo.h"
#include "QVTemplate/storage/store/CCoreManagerGroup.h"
#include "QVTemplate/task/CAbstractTask.h"
#include "QVTemplate/task/CFbAcceptAllGiftsTask.h"
#include "QVTemplate/task/CTaskManager.h"

namespace QVTemplate { namespace manager {

using QVFramework::QVFacebook::CQVFBAppRequest;

namespace {

// Operation numbers: 2, 17 and 57 go out with reports to the handlers, while 50 is matched against
// what the server side completes.
const int kOpFbLogin = 2;
const int kOpFbGetUserInfo = 17;
const int kOpUserNameChange = 50;
const int kOpFbRequests = 57;
const int kSessionOpened = 3;

void PrintStatus(const char* what, const QVFramework::IQVFacebookHandler::Status& status)
{
    std::cout << what << " bIsSuccess: " << status.bIsSuccess << " iErrorCode: " << status.iErrorCode
              << " strErrorMsg: " << status.strErrorMsg << std::endl;
}

} // namespace

// Takes over the bridge passed in, or makes its own for null. The count starts at 1 for the
// creator, and the three functions get defaults so that they can be called before anything is set.
CFbManager::CFbManager(QVFramework::IQVFacebook* bridge)
    : m_refCount(1),
      m_serverDataVersion([] { return 0; }),
      m_randomFreeGiftId([] { return 0; }),
      m_now([] { return static_cast<long long>(std::time(nullptr)); }),
      m_pFacebook(bridge ? bridge : new QVFramework::CQVFacebook())
{
    m_pFacebook->RegisterFacebookHandler(this);
}

CFbManager::~CFbManager()
{
    // The bridge goes first, so no answer is still running into this object.
    m_pFacebook.reset();
    // Withdrawn only after the bridge is gone, because a late user info answer would register this
    // object again in OnUserInfoReceived.
    Poco::SharedPtr<storage::CCoreManagerGroup> group = Group();
    if (!group.isNull() && !group->GetMessageManager().isNull())
        group->GetMessageManager()->UnRegServerHandler(this);
}

void CFbManager::duplicate() { m_refCount.fetch_add(1); }

void CFbManager::release()
{
    // fetch_sub returns the count before the subtraction, so 1 means this was the last reference.
    if (m_refCount.fetch_sub(1) == 1)
        delete this;
}

void CFbManager::SetCoreManagerGroup(const Poco::SharedPtr<storage::CCoreManagerGroup>& group)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_spCoreManagerGroup = group;
}

void CFbManager::SetUserDefault(const Poco::SharedPtr<QVFramework::IQVUserDefault>& store)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_spUserDefault = store;
}

void CFbManager::SetProductTexts(const std::string& projectName, const std::string& appDownloadLink)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_strProjectName = projectName;
    m_strAppDownloadLink = appDownloadLink;
}

// An empty function is ignored and the earlier one stays, since AutoFeed and SendRequest call them
// without a check. They run with m_mutex held, so neither may call back into a method here that
// locks it.
void CFbManager::SetAppsInfo(std::function<int()> serverDataVersion, std::function<int()> randomFreeGiftId)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (serverDataVersion)
        m_serverDataVersion = std::move(serverDataVersion);
    if (randomFreeGiftId)
        m_randomFreeGiftId = std::move(randomFreeGiftId);
}

void CFbManager::SetClock(std::function<long long()> nowSeconds)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (nowSeconds)
        m_now = std::move(nowSeconds);
}

Poco::SharedPtr<QVFramework::IQVUserDefault> CFbManager::UserDefault() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_spUserDefault;
}

// Hands back a counted copy, so callers use the group with m_mutex already released, and it
// outlives their call even if SetCoreManagerGroup replaces it meanwhile.
Poco::SharedPtr<storage::CCoreManagerGroup> CFbManager::Group() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_spCoreManagerGroup;
}

// Takes the slot by value, as Read copied it, so no lock of this class is held while the message
// manager works and a handler may change its slot from within the callback. An empty slot, a
// registration of 0 or a missing message manager drops the report silently.
void CFbManager::Report(const HandlerSlot& to, int code, int operation,
                        Poco::AutoPtr<storage::CAbstractManagerData> data)
{
    if (!to.handler || to.registration == 0)
        return;
    Poco::SharedPtr<storage::CCoreManagerGroup> group = Group();
    if (group.isNull() || group->GetMessageManager().isNull())
        return;
    group->GetMessageManager()->OnActionCompleted(to.handler, to.registration, code, operation, data);
}

// Stores the handler with the registration number the message manager has for it at this moment. A
// handler registered only afterwards keeps 0 here and has to be set again; null empties the slot.
void CFbManager::Set(HandlerSlot& slot, IManagerHandler* handler)
{
    // Read before taking the slot's lock: the registry's lock is never taken under it.
    unsigned long long registration = 0;
    Poco::SharedPtr<storage::CCoreManagerGroup> group = Group();
    if (handler && !group.isNull() && !group->GetMessageManager().isNull())
        registration = group->GetMessageManager()->GetManagerHandlerRegistration(handler);
    if (handler && registration == 0)
        QV_LOG_DEBUG("CFbManager: handler %p is not registered; it is told nothing", static_cast<void*>(handler));
    std::lock_guard<std::mutex> lock(m_handlerMutex);
    slot.handler = handler;
    slot.registration = registration;
}

void CFbManager::Unset(HandlerSlot& slot, IManagerHandler* handler)
{
    std::lock_guard<std::mutex> lock(m_handlerMutex);
    // Only the current holder can clear the slot: if B has replaced A, a late call for A leaves B
    // in place.
    if (slot.handler == handler)
        slot = HandlerSlot();
}

CFbManager::HandlerSlot CFbManager::Read(const HandlerSlot& slot) const
{
    std::lock_guard<std::mutex> lock(m_handlerMutex);
    return slot;
}

void CFbManager::SetIManagerHandle(IManagerHandler* handler) { Set(m_managerHandler, handler); }

void CFbManager::UnSetImanagerHandler(IManagerHandler* handler) { Unset(m_managerHandler, handler); }

void CFbManager::SetFbRequestIManagerHandle(IManagerHandler* handler) { Set(m_fbRequestHandler, handler); }

void CFbManager::UnSetFbRequestImanagerHandler(IManagerHandler* handler) { Unset(m_fbRequestHandler, handler); }

bool CFbManager::IsLogin()
{
    // A token alone is not enough; the session state must also have reached 3, the value of
    // kSessionOpened.
    return !m_pFacebook->GetAccessToken().empty() && m_pFacebook->GetActiveSessionState() > 2;
}

void CFbManager::Login(bool forceNew)
{
    // Logs out without asking IsLogin first, so this also reaches a session that has no token or a
    // lower state.
    if (forceNew)
        m_pFacebook->Logout();
    m_pFacebook->Login(m_vecPermissions, true);
}

void CFbManager::Logout()
{
    if (IsLogin())
        m_pFacebook->Logout();
}

void CFbManager::CreateSession() { m_pFacebook->Login(m_vecPermissions, false); }

void CFbManager::HandleOpenURL(const std::string& url) { m_pFacebook->HandleOpenURL(url); }

void CFbManager::GetUserInfo(const std::vector<std::string>& fields) { m_pFacebook->GetUserInfo(fields); }

// False means only that nobody is logged in. True is also returned when the limit held the post
// back, so it does not prove that one was made.
bool CFbManager::AutoFeed(const std::string& name, const std::string& caption, const std::string& description,
                          const std::string& picture, const std::string& link, bool limit)
{
    if (!IsLogin())
    {
        QV_LOG_DEBUG("CFbManager::AutoFeed! You are not Connected Facebook !");
        return false;
    }
    long long now = 0;
    int dataVersion = 0;
    {
        // The functions are called under the lock because SetClock and SetAppsInfo may swap them.
        // The block has to end before UserDefault(), which locks the same non-recursive mutex.
        std::lock_guard<std::mutex> lock(m_mutex);
        now = m_now();
        dataVersion = m_serverDataVersion();
    }
    Poco::SharedPtr<QVFramework::IQVUserDefault> store = UserDefault();
    long long last = 0;
    // A store without the value, like no store at all, leaves the last post at 0, which by the
    // system clock lies in 1970.
    if (!store.isNull() && !store->GetInt64(QVFramework::eUSERDEFAULT_LAST_AUTO_FEED_TS, last))
        last = 0;
    // The bound itself still counts as too early: were the interval 100 and the last post at 1000,
    // 1100 would be held back and 1101 would go through.
    if (limit && now - last <= kAutoFeedInterval)
    {
        QV_LOG_DEBUG("AutoFeed Limit exceeded.");
        return true;
    }
    QVFramework::IQVFacebook::TextMap params;
    params["type"] = "status";
    params["name"] = name;
    params["caption"] = caption;
    params["description"] = description;
    // The data version becomes part of the picture's address, so a.png at version 7 turns into
    // a.png?v=7 and a cache keyed by address sees a new picture after each version change. The
    // address passed in must therefore have no query of its own.
    params["picture"] = picture + "?v=" + std::to_string(dataVersion);
    params["link"] = link;
    m_pFacebook->PostWithGraphPath("me/feed", params);
    // Written as soon as the post is handed over, not when OnWallPosted answers. Posts made
    // without the limit are recorded too, so they delay the next limited one.
    if (!store.isNull())
        store->SetInt64(QVFramework::eUSERDEFAULT_LAST_AUTO_FEED_TS, now);
    return true;
}

// Without a login nothing is sent and the caller is not told.
void CFbManager::SendRequest(const std::vector<std::string>& ids)
{
    if (!IsLogin())
        return;
    std::string projectName, link;
    int giftId = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        projectName = m_strProjectName;
        link = m_strAppDownloadLink;
        giftId = m_randomFreeGiftId();
    }
    QVFramework::IQVFacebook::TextMap params;
    params["message"] = "I have sent you some chips in " + projectName + ". Check it out!";
    params["title"] = "Send To Friends!";
    params["redirect_url"] = link;
    QV_LOG_DEBUG("redirect_url: %s", link.c_str());

    Json::Value data(Json::objectValue);
    // The request carries its sender and the gift: user 42 and gift 5 give fpid 42 and iid 5. With
    // no signed-in user record, fpid is 0.
    storage::CUserPtr user = storage::CGetInfoUserInfo::Snapshot(server::CServerAPIRequest::GetSignedInUser());
    data["fpid"] = static_cast<Json::Int64>(user.isNull() ? 0 : user->GetPid());
    data["iid"] = giftId;
    params["data"] = data.toStyledString();

    std::string to;
    // The ids 11, 22 and 33 become 11,22,33. An empty list leaves out the "to" parameter
    // altogether instead of sending it blank.
    for (std::size_t i = 0; i < ids.size(); ++i)
        to += (i ? "," : "") + ids[i];
    if (!ids.empty())
        params["to"] = to;
    m_pFacebook->SendRequest(params);
    QV_LOG_DEBUG("CFbManager::SendRequest");
}

void CFbManager::GetOutstandingRequests()
{
    if (IsLogin())
        m_pFacebook->GetOutstandingRequests();
}

void CFbManager::DeleteRequest(const std::string& requestId)
{
    if (IsLogin())
        m_pFacebook->DeleteRequest(requestId);
}

// Queues a task instead of doing the work here, and throws when there is no group or task manager,
// where Report would return quietly. The caller's handler goes straight to the task, so neither
// handler slot is involved.
void CFbManager::AcceptAllGifts(task::ITaskHandler* handler, const storage::CFbRequestDataVectorPtr& requests)
{
    Poco::SharedPtr<storage::CCoreManagerGroup> group = Group();
    if (group.isNull() || group->GetTaskManager().isNull())
        throw Poco::NullPointerException("CFbManager: no task manager");
    task::CAbstractTaskPtr t(
        new task::CFbAcceptAllGiftsTask(task::CAbstractTask::GenerateTaskId(), group, handler, requests));
    group->GetTaskManager()->AddTask(t);
}

void CFbManager::OnSessionStateChanged(const Status& status, QVFramework::QVFacebook::EQVFBSessionState state)
{
    QV_LOG_DEBUG("CFbManager::OnSessionStateChanged bIsSuccess=%d iErrorCode=%d state=%d", status.bIsSuccess ? 1 : 0,
                 status.iErrorCode, static_cast<int>(state));
    int code = 0;
    // The outcome is judged by state and token; the status is only logged. An opened session with
    // a token reports 0, and the token is saved before that, so the handler can find it in the
    // store if one is set. Any other state, or an empty token, reports -1.
    const std::string token = state == kSessionOpened ? m_pFacebook->GetAccessToken() : std::string();
    if (state == kSessionOpened && !token.empty())
    {
        Poco::SharedPtr<QVFramework::IQVUserDefault> store = UserDefault();
        if (!store.isNull())
            store->SetString(QVFramework::eUSERDEFAULT_FB_TOKEN, token);
    }
    else
        code = -1;
    Report(Read(m_managerHandler), code, kOpFbLogin);
}

void CFbManager::OnUserInfoReceived(const Status& status, const TextMap& userInfo)
{
    Poco::SharedPtr<QVFramework::IQVUserDefault> store = UserDefault();
    // A failed answer leaves the stored Facebook facts alone and is reported as a failure, so
    // nobody links with stale or empty keys.
    for (const auto& field : userInfo)
    {
        if (store.isNull() || !status.bIsSuccess)
            break;
        if (field.first == "id")
            store->SetString(QVFramework::eUSERDEFAULT_FB_ID, field.second);
        else if (field.first == "name")
            store->SetString(QVFramework::eUSERDEFAULT_FB_NAME, field.second);
    }
    // Lets completed server operations reach OnServerCompleted, which picks out name changes. This
    // happens after a failed answer too, and the destructor undoes it.
    Poco::SharedPtr<storage::CCoreManagerGroup> group = Group();
    if (!group.isNull() && !group->GetMessageManager().isNull())
        group->GetMessageManager()->RegServerHandler(this);
    Report(Read(m_managerHandler), status.bIsSuccess ? 0 : -1, kOpFbGetUserInfo);
}

void CFbManager::OnOutstandingRequestsReceived(const Status&, const std::vector<CQVFBAppRequest>& requests)
{
    Poco::AutoPtr<storage::CFbRequestDataList> result(new storage::CFbRequestDataList);
    storage::CFbRequestDataVectorPtr list(new storage::CFbRequestDataVector);
    // Each request is copied into the app's own type, and the list goes to the request slot, not
    // the one used for login and user info. With no requests the report still goes out, carrying
    // an empty list.
    for (const CQVFBAppRequest& request : requests)
    {
        storage::CFbRequestDataPtr data(new storage::CFbRequestData);
        data->SetRequestId(request.strRequestId);
        data->SetSenderId(request.strSenderId);
        data->SetSenderName(request.strSenderName);
        data->SetData(request.strData);
        data->SetMessage(request.strMessage);
        data->SetCreatedTime(request.strCreatedTime);
        list->push_back(data);
    }
    result->SetFbRequestDataList(list);
    // The true makes the second pointer take a reference of its own; without it both pointers
    // would release the same one and the list would be freed twice.
    Report(Read(m_fbRequestHandler), 0, kOpFbRequests,
           Poco::AutoPtr<storage::CAbstractManagerData>(result.get(), true));
}

void CFbManager::OnFriendListReceived(const Status& status, const std::vector<TextMap>& friends)
{
    QV_LOG_DEBUG("CFbManager::OnFriendListReceived bIsSuccess=%d count=%d", status.bIsSuccess ? 1 : 0,
                 static_cast<int>(friends.size()));
}

void CFbManager::OnWallPosted(const Status& status, const std::string&, const std::string&)
{
    QV_LOG_DEBUG("CFbManager::OnWallPosted bIsSuccess=%d", status.bIsSuccess ? 1 : 0);
}

void CFbManager::OnRequestSent(const Status& status, const std::string& strAction, const std::string& strRequestId)
{
    PrintStatus("CFbManager::OnRequestSent", status);
    std::cout << "strAction: " << strAction << " strRequestId: " << strRequestId << std::endl;
}

void CFbManager::OnRequestReceived(const Status& status, const CQVFBAppRequest&)
{
    QV_LOG_DEBUG("CFbManager::OnRequestReceived bIsSuccess=%d", status.bIsSuccess ? 1 : 0);
}

void CFbManager::OnRequestDeleted(const Status& status) { PrintStatus("CFbManager::OnRequestDeleted", status); }

void CFbManager::OnGraphDataReceived(const Status& status, const std::string& data)
{
    QV_LOG_DEBUG("CFbManager::OnGraphDataReceived bIsSuccess=%d size=%d", status.bIsSuccess ? 1 : 0,
                 static_cast<int>(data.size()));
}

void CFbManager::OnGraphDataPosted(const Status& status, const std::string& data)
{
    QV_LOG_DEBUG("CFbManager::OnGraphDataPosted bIsSuccess=%d size=%d", status.bIsSuccess ? 1 : 0,
                 static_cast<int>(data.size()));
}

void CFbManager::OnServerCompleted(int, int operation, Poco::AutoPtr<server::CQVServerCommunicator>,
                                   Poco::AutoPtr<server::CQVServerData>)
{
    // A name change is reported under 17, the number OnUserInfoReceived uses, so a handler needs
    // one case for both. Other operations are ignored.
    if (operation == kOpUserNameChange)
        Report(Read(m_managerHandler), 0, kOpFbGetUserInfo);
}

// AcceptAllGifts gives its task the caller's handler and not this object, so it brings no result
// here.
void CFbManager::OnTaskCompleted(int, int, task::CAbstractTaskPtr) {}

}} // namespace QVTemplate::manager
