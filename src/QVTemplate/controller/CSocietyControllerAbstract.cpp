/*
 * Sends the friends screen's requests to the managers and turns their replies into view refreshes
 * or popups. Each request passes this controller as the receiver, and the reply is recognised by
 * its operation code alone. Linking Facebook is a chain: LoginWithFb leads to OnActionCompleted,
 * which first asks for the user info and then starts the link, and OnTaskCompleted ends it by
 * sending the invitation. Requests that raise the loading overlay rely on the matching completion
 * handler to take it down.
 */
#include "QVTemplate/controller/CSocietyControllerAbstract.h"

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVFramework/userdefault/IQVUserDefault.h"
#include "QVTemplate/controller/CPopupQueueController.h"
#include "QVTemplate/controller/CProfilePopupControllerAbstract.h"
#include "QVTemplate/controller/invite/CAddFriendPopupControllerAbstract.h"
#include "QVTemplate/controller/society/CSocietyPopupControllerAbstract.h"
#include "QVTemplate/controller/startup/CLoginWithFbPopupController.h"
#include "QVTemplate/manager/CAccountManager.h"
#include "QVTemplate/manager/CAppsManager.h"
#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/manager/CFbManager.h"
#include "QVTemplate/manager/CGeneralManager.h"
#include "QVTemplate/manager/CPlayerManager.h"
#include "QVTemplate/server/CQVServerData.h"
#include "QVTemplate/storage/getinfo/game/CGetInfoSocietyList.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoPlayerInfo.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserFriendRequestList.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserFriendStatus.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserLikeStatus.h"
#include "QVTemplate/storage/model/popup/CGenericPopupInfo.h"
#include "QVTemplate/task/CAbstractTask.h"
#include "QVTemplate/task/CLinkFbTask.h"

namespace QVTemplate
{
namespace controller
{

namespace
{
const int kButtonSound = 2;
const int kOkButton = 303;
// Written into the request popup's info and compared again in OnPopupEvent, so both places must
// use the same constant.
const char* const kFriendRequestTag = "FriendRequest";
const char* const kFacebookConnectTag = "FacebookConnect";

// Looks up one typed entry of a reply. The result is null when there is no data, no entry of that
// name, an empty entry or an entry of another type, so callers need a single test. The pointer is
// borrowed from the reply and must not be kept after data is released.
template <class T> T* Query(Poco::AutoPtr<server::CQVServerData> data, const std::string& name)
{
    if (data.isNull())
        return nullptr;
    auto& map = data->GetGetInfoMap();
    auto it = map.find(name);
    return it == map.end() ? nullptr : dynamic_cast<T*>(it->second.get());
}

long long NewTaskId()
{
    return task::CAbstractTask::GenerateTaskId();
}

// The returned reference usually lasts only for the calling statement, so raw manager pointers
// taken from it depend on the core being kept alive elsewhere.
Poco::AutoPtr<manager::CCore> Core()
{
    return manager::CCore::GetInstance();
}

// A missing store and a failed read both give an empty string, so a caller can't tell an absent
// value from one stored empty.
std::string UserDefault(int key)
{
    std::string value;
    Poco::SharedPtr<QVFramework::IQVUserDefault> store = Core()->GetUserDefault();
    if (store.isNull() || !store->GetString(key, value))
        return std::string();
    return value;
}
} // namespace

CSocietyControllerAbstract::CSocietyControllerAbstract() {}

// LoginWithFb registers a bare pointer to this object, hence the removal here. It runs whether or
// not a log-in was started, and is skipped when no core or Facebook manager exists.
CSocietyControllerAbstract::~CSocietyControllerAbstract()
{
    // A Facebook log-in started from the friends screen must not report to a controller that is gone.
    if (Poco::AutoPtr<manager::CCore> core = manager::CCore::GetExisting())
        if (manager::CFbManager* fb = core->GetFbManager())
            fb->UnSetImanagerHandler(this);
}

// The AutoPtr adopts the reference the new object starts with. Compare the (this, true) form used
// in the handlers, which adds a reference because the object already has owners.
Poco::AutoPtr<CSocietyControllerAbstract> CreateSocietyController()
{
    return Poco::AutoPtr<CSocietyControllerAbstract>(new CSocietyControllerAbstract());
}

// Raises no loading overlay, and the branch for its reply accordingly removes none.
void CSocietyControllerAbstract::GetSocietyList()
{
    if (manager::CGeneralManager* general = Core()->GetGeneralManager())
        general->GetSocietyList(NewTaskId(), this);
}

void CSocietyControllerAbstract::GetFriendList()
{
    // Shown before the request goes out, so that a reply arriving at once can't remove the overlay
    // before it is up.
    ShowLoading();
    if (manager::CGeneralManager* general = Core()->GetGeneralManager())
        general->GetFriendList(NewTaskId(), this, 1);
}

void CSocietyControllerAbstract::GetFriendRequestList()
{
    if (manager::CGeneralManager* general = Core()->GetGeneralManager())
        general->GetFriendRequestList(NewTaskId(), this);
}

void CSocietyControllerAbstract::InviteFriendPopup()
{
    Poco::AutoPtr<manager::CCore> core = Core();
    core->PlaySound(kButtonSound, false);
    manager::CFbManager* fb = core->GetFbManager();
    // A missing Facebook manager is treated like a user who isn't logged in: both get the connect
    // popup instead of the invitation.
    if (fb && fb->IsLogin())
        fb->SendRequest(std::vector<std::string>());
    else
        PopFacebookConnect();
}

void CSocietyControllerAbstract::AddFriendPopup()
{
    Core()->PlaySound(kButtonSound, false);
    CPopupQueueController::GetInstance()->PopNow(new CAddFriendPopupControllerAbstract(),
                                                 Poco::AutoPtr<storage::CBaseInfo>());
}

void CSocietyControllerAbstract::PopFacebookConnect()
{
    Poco::SharedPtr<manager::CAppsManager> apps = Core()->GetAppsManager();
    // Without an apps manager the popup is still raised, with a reward of 0.
    const long long reward = apps.isNull() ? 0 : apps->GetLinkFbIncentive();
    CPopupQueueController::GetInstance()->PopNow(new CLoginWithFbPopupController(false, reward),
                                                 new storage::CBaseInfo());
}

void CSocietyControllerAbstract::LoginWithFb()
{
    if (manager::CFbManager* fb = Core()->GetFbManager())
    {
        // Register before logging in, so that even an immediate result reaches OnActionCompleted.
        fb->SetIManagerHandle(this);
        fb->Login(false);
    }
}

void CSocietyControllerAbstract::ShowPlayerProfilePopup(long long pid)
{
    Poco::AutoPtr<manager::CCore> core = Core();
    Poco::AutoPtr<manager::CAccountManager> accounts = core->GetAccountManager();
    storage::CUserPtr user = accounts.isNull() ? nullptr : accounts->GetCurrentUser();
    // The signed-in user's profile needs no server request, so it opens directly and returns
    // before the overlay is shown. With nobody signed in, the pid goes to the server like any
    // other.
    if (!user.isNull() && user->GetPid() == pid)
    {
        Poco::AutoPtr<CBasePopupController> own(CProfilePopupControllerAbstract::MakeController(
            user, false, storage::CGetInfoUserFriendStatus::eFRIENDSTATUS_UNKNOWN,
            Poco::SharedPtr<storage::CInGameIdentity>(), true));
        CPopupQueueController::GetInstance()->AddPopup(own, new storage::CBaseInfo(), true);
        return;
    }
    ShowLoading();
    if (Poco::AutoPtr<manager::CPlayerManager> players = core->GetPlayerManager())
        players->GetPlayerByPid(NewTaskId(), this, pid);
}

// Dispatches on operation; code matters only in the branches that pass it to
// HandleGeneralServerErr. A true result from that call means the reply must not be used, so the
// refresh or popup is skipped.
void CSocietyControllerAbstract::OnServerCompleted(int code, int operation,
                                                   Poco::AutoPtr<server::CQVServerCommunicator> communicator,
                                                   Poco::AutoPtr<server::CQVServerData> data)
{
    QV_LOG_DEBUG("CSocietyControllerAbstract::OnServerCompleted code:%d operation:%d", code, operation);
    // Kept alive through the popups a reply raises.
    Poco::AutoPtr<CSocietyControllerAbstract> self(this, true);
    switch (operation)
    {
    case kOpSocietyList:
        if (m_pSocietyViewHandler)
        {
            // A reply without the list still refreshes the view, with an empty list in place of a
            // null pointer.
            auto* list = Query<storage::CGetInfoSocietyList>(data, storage::CGetInfoSocietyList::NAME);
            m_pSocietyViewHandler->RefreshUserList(
                list ? list->GetSocietyList() : storage::CSocietyListPtr(new storage::CSocietyList()));
        }
        break;
    case kOpFriendList:
        if (!m_pFriendViewHandler)
            break;
        if (!HandleGeneralServerErr(code, communicator, data))
        {
            auto* list = Query<storage::CGetInfoUserFriendList>(data, storage::CGetInfoUserFriendList::NAME);
            m_pFriendViewHandler->RefreshFriendList(
                list ? list->GetFriendList() : storage::CPlayerValueListPtr(new storage::CPlayerValueList()));
        }
        // Outside the error test, so the overlay goes away after a failed reply too.
        RemoveLoading();
        break;
    case kOpFriendRequests:
    {
        auto* list =
            Query<storage::CGetInfoUserFriendRequestList>(data, storage::CGetInfoUserFriendRequestList::NAME);
        // No entry, a null list and an empty list all mean there is nothing to ask the user, so no
        // popup appears.
        if (!list || list->GetFriendRequestList().isNull() || list->GetFriendRequestList()->empty())
            break;
        Poco::AutoPtr<storage::CGenericPopupInfo> info(new storage::CGenericPopupInfo());
        // Handler and tag work together: the handler brings the popup's event back to
        // OnPopupEvent, and the tag tells it which popup is reporting.
        info->SetHandler(this);
        info->SetPopupTag(kFriendRequestTag);
        // The popup holds this controller until it has reported its close.
        Poco::AutoPtr<CBasePopupController> popup(new CSocietyPopupControllerAbstract(
            list->GetFriendRequestList(), Poco::AutoPtr<CBaseController>(this, true)));
        CPopupQueueController::GetInstance()->AddPopup(popup, info.cast<storage::CBaseInfo>(), true);
        break;
    }
    case kOpPlayerByPid:
        if (!HandleGeneralServerErr(code, communicator, data))
        {
            auto* info = Query<storage::CGetInfoPlayerInfo>(data, storage::CGetInfoPlayerInfo::NAME);
            auto* like = Query<storage::CGetInfoUserLikeStatus>(data, "user_like_status");
            auto* status = Query<storage::CGetInfoUserFriendStatus>(data, "user_friend_status");
            // Only the player and the factory are required. A reply with a player but no like or
            // friend status entry still opens the profile, with liked false and
            // eFRIENDSTATUS_UNKNOWN.
            if (info && !info->GetPlayer().isNull() &&
                CProfilePopupControllerAbstract::s_fpProfilePopupController)
            {
                Poco::AutoPtr<CBasePopupController> next(
                    CProfilePopupControllerAbstract::s_fpProfilePopupController(
                        info->GetPlayer(), like ? like->GetIsLiked() : false,
                        status ? status->GetStatus()
                               : storage::CGetInfoUserFriendStatus::eFRIENDSTATUS_UNKNOWN,
                        Poco::SharedPtr<storage::CInGameIdentity>(), true));
                CPopupQueueController::GetInstance()->AddPopup(next, new storage::CBaseInfo(), true);
            }
        }
        RemoveLoading();
        break;
    default:
        break;
    }
}

// Called twice in a successful log-in: operation 2 with code 0 requests the user info, and
// operation 17 then starts the account link. A log-in with any other code ends the chain here.
void CSocietyControllerAbstract::OnActionCompleted(int code, int operation,
                                                   Poco::AutoPtr<storage::CAbstractManagerData>)
{
    manager::CFbManager* fb = Core()->GetFbManager();
    if (operation == kOpFbLogin)
    {
        if (code == 0 && fb)
            fb->GetUserInfo(std::vector<std::string>{"id", "first_name", "name"});
        return;
    }
    if (operation != kOpFbUserInfo)
        return;
    ShowLoading();
    // The credentials come from the user defaults, not from the data argument, which is left
    // unnamed.
    const std::string id = UserDefault(QVFramework::eUSERDEFAULT_FB_ID);
    const std::string token = UserDefault(QVFramework::eUSERDEFAULT_FB_TOKEN);
    const std::string name = UserDefault(QVFramework::eUSERDEFAULT_FB_NAME);
    // LinkFb takes id, name, token, which isn't the order they are read in; all three are strings,
    // so a swap would still compile. Without a general manager no task will complete, so the
    // overlay is removed at once.
    if (manager::CGeneralManager* general = Core()->GetGeneralManager())
        general->LinkFb(this, id, name, token);
    else
        RemoveLoading();
}

void CSocietyControllerAbstract::OnTaskCompleted(int code, int operation, task::CAbstractTaskPtr taskPtr)
{
    if (operation != kOpLinkFb)
        return;
    Poco::AutoPtr<CSocietyControllerAbstract> self(this, true);
    if (code != 0)
    {
        // The failed communicator is kept by the link task. If the task is null or of another
        // type, the error handler gets an empty communicator and empty data along with the code.
        auto* link = dynamic_cast<task::CLinkFbTask*>(taskPtr.get());
        server::CQVServerCommunicatorPtr failed =
            link ? link->GetErrSC() : server::CQVServerCommunicatorPtr();
        HandleGeneralServerErr(code, failed,
                               failed ? failed->GetServerData() : Poco::AutoPtr<server::CQVServerData>());
    }
    else if (manager::CFbManager* fb = Core()->GetFbManager())
    {
        fb->SendRequest(std::vector<std::string>());
    }
    // Balances the ShowLoading made before LinkFb, on success and failure alike.
    RemoveLoading();
}

// The friend request popup refreshes the request count whatever its result, while the connect tag
// leads to a log-in only with result 303.
void CSocietyControllerAbstract::OnPopupEvent(std::string name, int result)
{
    if (name == kFriendRequestTag && m_pFriendViewHandler)
        m_pFriendViewHandler->RefreshFriendRequestCnt();
    if (name == kFacebookConnectTag && result == kOkButton)
        LoginWithFb();
}

} // namespace controller
} // namespace QVTemplate
