/*
 * Works through a player's stored game entries whose reward is still open: it leaves each game,
 * asks for its status, lets a per-game handler judge the result and claims a win. Run, Settle,
 * CalculateResult and ClaimReward form that chain on the worker; OnTaskCompleted shows the
 * outcome. The two sides meet in m_listPopups and m_eAccountNews, both guarded by m_popupMutex and
 * filled before PostCompletion. An entry is deleted once its case is closed and kept when the
 * answer is missing or the game has not ended.
 */
#include "QVTemplate/task/CRetryClaimRewardTask.h"

#include <iostream>
#include <utility>

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/controller/CGenericPopupController.h"
#include "QVTemplate/controller/CPopupQueueController.h"
#include "QVTemplate/controller/popup/CLevelUpPopupControllerAbstract.h"
#include "QVTemplate/manager/CAccountManager.h"
#include "QVTemplate/manager/CGAManager.h"
#include "QVTemplate/manager/CMessageManager.h"
#include "QVTemplate/manager/CRetryClaimRewardManager.h"
#include "QVTemplate/manager/IRetryClaimRewardHandler.h"
#include "QVTemplate/server/api/CInGameAPI.h"
#include "QVTemplate/server/api/CUserAPI.h"
#include "QVTemplate/storage/action/game/CActionGameClaimReward.h"
#include "QVTemplate/storage/action/game/CActionGameGetGameStatus.h"
#include "QVTemplate/storage/model/popup/CGenericPopupInfo.h"
#include "QVTemplate/storage/model/user/CUser.h"
#include "QVTemplate/storage/store/CCoreManagerGroup.h"
#include "QVTemplate/storage/store/CGameDataProcessor.h"
#include "QVTemplate/task/CLinkFbTask.h"

namespace QVTemplate
{
namespace task
{

namespace
{
const int kOpGetGameStatus = 41;
const int kOpClaimReward = 42;
// The account read after the run is the task's own: its answer is looked at here.
const int kOpReadAccount = 0;
const int kGaCategoryConnections = 6;
const int kGaActionOpenLastResult = 11;
// This game's status is not kept by the server; its handler works from the identity alone.
const int kGambleIdWithoutStatus = 3;
} // namespace

// Registers a bare pointer with the message manager, so that completions posted later find this
// object; the destructor has to take it back.
CRetryClaimRewardTask::CRetryClaimRewardTask(const long long& taskId,
                                             const Poco::SharedPtr<storage::CCoreManagerGroup>& group,
                                             ITaskHandler* handler)
    : CBaseTask(taskId, group, kOperation, handler)
{
    if (!m_spCoreManagerGroup.isNull() && !m_spCoreManagerGroup->GetMessageManager().isNull())
        m_spCoreManagerGroup->GetMessageManager()->RegTaskHandler(this);
}

// EndRun here serves a task destroyed without having run. After a finished run it does nothing, as
// the flag is already set.
CRetryClaimRewardTask::~CRetryClaimRewardTask()
{
    EndRun();
    if (!m_spCoreManagerGroup.isNull() && !m_spCoreManagerGroup->GetMessageManager().isNull())
        m_spCoreManagerGroup->GetMessageManager()->UnRegTaskHandler(this);
}

// A null communicator is passed through, because Succeeded and IsServerRefusal both answer false
// for it: it is then handled like a request that got no reply.
server::CQVServerCommunicatorPtr CRetryClaimRewardTask::Send(server::CQVServerCommunicatorPtr communicator)
{
    if (!communicator.isNull())
        communicator->Post();
    return communicator;
}

bool CRetryClaimRewardTask::Succeeded(const server::CQVServerCommunicatorPtr& communicator)
{
    return !communicator.isNull() && !communicator->GetServerData().isNull() &&
           communicator->GetServerData()->GetSuc();
}

int CRetryClaimRewardTask::Run()
{
    // The next build of the lobby may start another run once this one is over, whatever happens.
    struct EndOfRun
    {
        // Being a destructor, this also runs on the early returns below and when an exception
        // leaves Run.
        CRetryClaimRewardTask* task;
        ~EndOfRun() { task->EndRun(); }
    } endOfRun{this};

    Poco::SharedPtr<storage::CGameDataProcessor> store = m_spCoreManagerGroup->GetGameDataProcessor();
    Poco::AutoPtr<manager::CAccountManager> account = m_spCoreManagerGroup->GetAccountManager();
    if (store.isNull() || account.isNull())
        return 0;
    // The player id is taken once and handed down, so entries are read, settled and deleted under
    // one player even if the current user changes meanwhile.
    storage::CUserPtr user = account->GetCurrentUserCopy();
    const long long pid = user.isNull() ? 0 : user->GetPid();
    if (pid <= 0)
        return 0;
    storage::CInGameIdentityListPtr entries = store->GetClaimRewardQueues(pid);
    if (entries.isNull())
        return 0;
    for (const IdentityPtr& identity : *entries)
    {
        // Looked at between entries only: a game already begun is settled to its end, and the
        // account read after the loop still takes place.
        if (IsStop())
            break;
        if (identity.isNull())
            continue;
        try
        {
            Settle(identity, pid);
        }
        catch (const std::exception& e)
        {
            // The entry stays for the next run.
            QV_LOG_ERROR("Reward recovery of game %lld failed: %s", identity->GetGameId(), e.what());
        }
    }
    // Done once after the loop instead of per entry, so several leaves cost a single request.
    ReadAccountAgain();
    return 0;
}

// Does nothing unless a leave or a claim may have changed the balance since the last claim that
// succeeded. Otherwise it reads the account and reports to the render thread whether that worked.
void CRetryClaimRewardTask::ReadAccountAgain()
{
    if (!m_bAccountMayHaveMoved)
        return;
    m_bAccountMayHaveMoved = false;
    Poco::SharedPtr<server::CUserAPI> api = m_spCoreManagerGroup->GetUserAPI();
    // The reply's record is published for the render thread before the completion below runs.
    const bool read = !api.isNull() && Succeeded(Send(api->GetUserInfo(kOpReadAccount)));
    if (!read)
        QV_LOG_ERROR("Reward recovery: the account could not be read again after a leave or a claim");
    {
        // The block releases the mutex before PostCompletion. OnTaskCompleted takes the same
        // mutex, and a Poco FastMutex is not recursive, so posting under the lock could hang if
        // the handler were called directly.
        Poco::FastMutex::ScopedLock lock(m_popupMutex);
        m_eAccountNews = read ? eACCOUNT_READ : eACCOUNT_UNREAD;
    }
    PostCompletion();
}

void CRetryClaimRewardTask::PostCompletion()
{
    m_spCoreManagerGroup->GetMessageManager()->OnTaskCompleted(this, 0, kOperation, CAbstractTaskPtr(this, true));
}

void CRetryClaimRewardTask::EndRun()
{
    // exchange returns the earlier value, so the first caller sees false and goes on while a later
    // one sees true and leaves. The manager is thus told once, whether the end comes from Run or
    // from the destructor.
    if (m_bRunEnded.exchange(true) || m_spCoreManagerGroup.isNull())
        return;
    Poco::SharedPtr<manager::CRetryClaimRewardManager> manager =
        m_spCoreManagerGroup->GetRetryClaimRewardManager();
    if (!manager.isNull())
        manager->OnRetryProcessEnded(GetTaskId());
}

// Handles one entry: leave, then status, then either the result or the decision to keep or delete.
// An entry survives when nothing here removes it, so returning early means trying again in a later
// run.
void CRetryClaimRewardTask::Settle(const IdentityPtr& identity, long long pid)
{
    Poco::SharedPtr<server::CInGameAPI> api = m_spCoreManagerGroup->GetInGameAPI();
    if (api.isNull())
        return;
    // Out of the game first, so the status that follows is final for this player. Whatever the
    // answer, a leave the server did not refuse may have given a stake back.
    server::CQVServerCommunicatorPtr leave = Send(api->LeaveGame(
        0, identity->GetGambleId(), identity->GetRoomId(), identity->GetTableId(), identity->GetGameId(), pid, false));
    // A lost reply counts as a possible change as well; the price of being wrong is one extra
    // account read.
    if (!CLinkFbTask::IsServerRefusal(leave))
        m_bAccountMayHaveMoved = true;
    server::CQVServerCommunicatorPtr status = Send(api->GetGameStatus(kOpGetGameStatus, identity, true));
    if (Succeeded(status))
    {
        Poco::SharedPtr<storage::CActionGameGetGameStatus> action =
            status->GetServerData()->GetAction().cast<storage::CActionGameGetGameStatus>();
        // A successful reply without the expected action leaves the entry in place.
        if (!action.isNull())
            CalculateResult(identity, action->GetJsonResponse(), pid);
        return;
    }
    if (CLinkFbTask::IsServerRefusal(status))
    {
        std::cout << "Server Return Err for this Game status!" << std::endl;
        // The server answered and will not give a status for this game, so the entry is dropped
        // instead of being asked about on each run.
        Remove(identity, pid);
    }
    // Not delivered: kept for a later run.
}

// Turns a status reply into one of three ends: keep the entry, delete it, or claim the reward. The
// handler chosen by gamble id does the judging; this method only prepares its input and acts on
// its verdict.
void CRetryClaimRewardTask::CalculateResult(const IdentityPtr& identity, const Json::Value& reply, long long pid)
{
    Poco::SharedPtr<manager::CRetryClaimRewardManager> manager = m_spCoreManagerGroup->GetRetryClaimRewardManager();
    manager::IRetryClaimRewardHandler* handler =
        manager.isNull() ? nullptr : manager->GetHandler(identity->GetGambleId());
    if (!handler)
    {
        std::cout << "Handler Not Found! Gamble ID = " << identity->GetGambleId() << std::endl;
        // An entry for which no handler is registered is deleted, not kept.
        Remove(identity, pid);
        return;
    }
    Json::Value status(Json::objectValue);
    if (identity->GetGambleId() == kGambleIdWithoutStatus)
    {
        status["room_id"] = identity->GetRoomId();
        // The cast names one exact integer type; a plain long long can be ambiguous among
        // Json::Value's constructors on platforms where Json::Int64 is long.
        status["game_id"] = Json::Value(static_cast<Json::Int64>(identity->GetGameId()));
        status["table_id"] = Json::Value(static_cast<Json::Int64>(identity->GetTableId()));
    }
    else if (reply.isObject() && reply["get_game_status"].isObject() &&
             reply["get_game_status"]["game_status"].isObject())
    {
        // Each level was tested as an object first, since looking up a name in an array or a
        // string is an error in JsonCpp. A member absent from a const value reads as null and
        // simply fails the test.
        status = reply["get_game_status"]["game_status"];
    }
    else
    {
        // No status where the reply keeps it: the handler is given nothing it could read.
        QV_LOG_ERROR("CRetryClaimRewardTask: the game status reply has no get_game_status.game_status");
        // Null replaces the empty object made above, so a handler can tell a missing status from
        // one without fields.
        status = Json::Value();
    }

    storage::CRetryClaimResultInfoPtr result = handler->CalculateGameResult(status, pid);
    if (result.isNull() || !result->GetIsEnd())
        return; // asked about again next time
    // An ended game without a win has nothing to claim, so it closes without a popup.
    if (!result->GetIsWin())
    {
        Remove(identity, pid);
        return;
    }

    // The level has to be read before the claim is sent: a successful claim updates the account,
    // and reading afterwards would hide a level-up.
    storage::CUserPtr before = m_spCoreManagerGroup->GetAccountManager()->GetCurrentUserCopy();
    const int oldLevel = before.isNull() ? 0 : before->GetLvl();
    Poco::SharedPtr<server::CInGameAPI> api = m_spCoreManagerGroup->GetInGameAPI();
    server::CQVServerCommunicatorPtr claim =
        Send(api->ClaimReward(kOpClaimReward, identity->GetGambleId(), identity->GetRoomId(), identity->GetTableId(),
                              identity->GetGameId(), pid, result->GetChipAmount(),
                              static_cast<int>(result->GetExp()), result->GetIsHandWon() ? 1 : 0));
    // A claim taken brings the account with it; one whose answer was lost may still have paid.
    if (Succeeded(claim))
        m_bAccountMayHaveMoved = false;
    else if (!CLinkFbTask::IsServerRefusal(claim))
        m_bAccountMayHaveMoved = true;
    if (Succeeded(claim))
    {
        Poco::SharedPtr<storage::CActionGameClaimReward> action =
            claim->GetServerData()->GetAction().cast<storage::CActionGameClaimReward>();
        // Without an action the new level is passed as 0, which can never look like a level-up.
        ClaimReward(identity, oldLevel, action.isNull() ? 0 : action->GetLevel(), result, pid);
        return;
    }
    // A refused claim is over for good; one that never reached the server is tried again later.
    if (CLinkFbTask::IsServerRefusal(claim))
        Remove(identity, pid);
}

void CRetryClaimRewardTask::ClaimReward(const IdentityPtr& identity, int oldLevel, int newLevel,
                                        const storage::CRetryClaimResultInfoPtr& result, long long pid)
{
    // The reward is already granted at this point, so the entry goes first: should something below
    // throw, the next run will not claim it again.
    Remove(identity, pid);
    // An old level of 0 means it was unknown and rules out a level-up. From 7 to 8 gives true; 0
    // to 8, 7 to 7 and 7 to 0 give false.
    const bool levelUp = oldLevel > 0 && newLevel > oldLevel;
    {
        Poco::FastMutex::ScopedLock lock(m_popupMutex);
        // Queued before the completion is posted, one popup per post, so the handler finds it when
        // it runs.
        m_listPopups.push_back(new storage::CRetryClaimPopupInfo(levelUp, newLevel, result));
    }
    PostCompletion();
}

void CRetryClaimRewardTask::Remove(const IdentityPtr& identity, long long pid)
{
    Poco::SharedPtr<storage::CGameDataProcessor> store = m_spCoreManagerGroup->GetGameDataProcessor();
    if (!store.isNull())
        store->DelClaimRewardQueue(identity, pid);
}

// Ignores its arguments and takes its work from the shared fields: at most one popup per call,
// plus any account news. News may therefore be picked up by a completion posted for a popup, and
// the call posted for the news then finds nothing and returns.
void CRetryClaimRewardTask::OnTaskCompleted(int, int, CAbstractTaskPtr)
{
    storage::CRetryClaimPopupInfoPtr popup;
    EAccountNews account = eACCOUNT_NO_NEWS;
    {
        Poco::FastMutex::ScopedLock lock(m_popupMutex);
        // Swapping with eACCOUNT_NO_NEWS reads and clears the news in one step, so it is acted on
        // once.
        std::swap(account, m_eAccountNews);
        if (!m_listPopups.empty())
        {
            // The popup is taken out under the lock and shown after it, so the worker is not held
            // up by the controllers below.
            popup = m_listPopups.front();
            m_listPopups.pop_front();
        }
    }
    if (account == eACCOUNT_READ)
    {
        Poco::AutoPtr<controller::CGenericPopupController> refresher(new controller::CGenericPopupController());
        refresher->UpdateCurrentSenceUserInfo();
    }
    else if (account == eACCOUNT_UNREAD)
    {
        // The chips shown may not be the server's: the user is told, and reconnecting reads them.
        Poco::AutoPtr<controller::CGenericPopupController> teller(new controller::CGenericPopupController());
        teller->ShowNetworkErrorPopup();
    }
    // A call that brought only account news ends here.
    if (popup.isNull())
        return;
    storage::CRetryClaimResultInfoPtr result = popup->GetResultInfo();
    Poco::AutoPtr<storage::CGenericPopupInfo> info(new storage::CGenericPopupInfo());
    info->SetType(storage::CGenericPopupInfo::ePOPUPTYPE_MESSAGE);
    info->SetButtonType(storage::CGenericPopupInfo::eBUTTONTYPE_OK);
    info->SetWithCloseButton(false);
    info->SetTitle(result.isNull() ? std::string() : result->GetResultTitle());
    info->SetMessage(result.isNull() ? std::string() : result->GetResultMsg());
    Poco::AutoPtr<controller::CGenericPopupController> controller(new controller::CGenericPopupController());
    controller->UpdateCurrentSenceUserInfo();
    Poco::SharedPtr<controller::CPopupQueueController> queue = controller::CPopupQueueController::GetInstance();
    queue->AddPopup(controller, info, true);
    if (!m_spCoreManagerGroup->GetGAManager().isNull())
        m_spCoreManagerGroup->GetGAManager()->SendEvent(kGaCategoryConnections, kGaActionOpenLastResult, "");
    // Added after the result message, so the queue receives the win before the level-up it caused.
    if (popup->GetIsLevelUp())
        queue->AddPopup(new controller::CLevelUpPopupControllerAbstract(popup->GetNewLevel()),
                        new storage::CBaseInfo(), true);
}

} // namespace task
} // namespace QVTemplate
