/*
 * Lets the user answer friend requests one by one. Accept and decline both go through Answer,
 * which raises the overlay, remembers the player id and sends the request; a successful reply then
 * removes that player from the list, refreshes the view and stores the new request count. The id
 * has to be remembered because the reply handler takes none from the reply. Closing reports to the
 * handler in the popup info, if there is one, and then lets go of the reporting controller.
 */
#include "QVTemplate/controller/society/CSocietyPopupControllerAbstract.h"

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/controller/IStandardViewEvent.h"
#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/manager/CPlayerManager.h"
#include "QVTemplate/server/CQVServerData.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserFriendRequestCnt.h"
#include "QVTemplate/task/CAbstractTask.h"

#include <algorithm>

namespace QVTemplate
{
namespace controller
{

// A null list is replaced by an empty one, so OnServerCompleted can erase and refresh without a
// check. A list passed in is shared, not copied: answered rows vanish from the caller's list too.
CSocietyPopupControllerAbstract::CSocietyPopupControllerAbstract(storage::CPlayerValueListPtr requests,
                                                                 Poco::AutoPtr<CBaseController> reportTo)
    : m_spRequests(requests.isNull() ? storage::CPlayerValueListPtr(new storage::CPlayerValueList)
                                     : requests),
      m_spReportTo(reportTo)
{
}

CSocietyPopupControllerAbstract::~CSocietyPopupControllerAbstract() = default;

bool CSocietyPopupControllerAbstract::Run(long long popupId, engine::Scene* scene,
                                          const Poco::AutoPtr<storage::CBaseInfo>& info)
{
    QV_LOG_DEBUG("CSocietyPopupControllerAbstract::Run");
    // An info of another type casts to null; the popup still opens, but closing it then reports to
    // nobody.
    m_spInfo = info.cast<storage::CGenericPopupInfo>();
    ui::CFriendRequestPopupAbstract* popup = ui::CFriendRequestPopupAbstract::MakePopup(m_spRequests, this);
    if (!popup || !scene)
        return false;
    m_popup.Show(popup, popupId, scene);
    return true;
}

void CSocietyPopupControllerAbstract::OnActionCompleted(int code, int operation,
                                                        Poco::AutoPtr<storage::CAbstractManagerData>)
{
    QV_LOG_DEBUG("CSocietyPopupControllerAbstract::OnActionCompleted code:%d operation:%d", code, operation);
}

void CSocietyPopupControllerAbstract::OnAcceptBtnPressed(unsigned long long pid)
{
    QV_LOG_DEBUG("OnAcceptBtnPressed pid: %llu", pid);
    Answer(pid, true);
}

void CSocietyPopupControllerAbstract::OnDeclineBtnPressed(unsigned long long pid)
{
    QV_LOG_DEBUG("OnDeclineBtnPressed pid: %llu", pid);
    Answer(pid, false);
}

void CSocietyPopupControllerAbstract::Answer(unsigned long long pid, bool accept)
{
    ShowLoading();
    // Stored before sending, as OnServerCompleted finds the row by it. A second answer sent before
    // the reply would overwrite it.
    m_ullPendingPid = pid;
    Poco::AutoPtr<manager::CCore> core = manager::CCore::GetInstance();
    Poco::AutoPtr<manager::CPlayerManager> players = core.isNull() ? nullptr : core->GetPlayerManager();
    if (players.isNull())
    {
        // No request goes out, so no reply would come to take the overlay down.
        RemoveLoading();
        return;
    }
    const long long id = static_cast<long long>(pid);
    if (accept)
        players->SetUserAddFriend(task::CAbstractTask::GenerateTaskId(), this, id);
    else
        players->SetUserRemoveFriend(task::CAbstractTask::GenerateTaskId(), this, id);
}

void CSocietyPopupControllerAbstract::OnServerCompleted(
    int code, int operation, Poco::AutoPtr<server::CQVServerCommunicator> communicator,
    Poco::AutoPtr<server::CQVServerData> data)
{
    QV_LOG_DEBUG("CSocietyPopupControllerAbstract::OnServerCompleted code:%d operation:%d", code, operation);
    if (operation != kOpAccept && operation != kOpDecline)
        return;
    // Kept alive through an error popup's own queue work.
    Poco::AutoPtr<CSocietyPopupControllerAbstract> self(this, true);
    // Done before the checks, so that each exit below leaves the overlay removed.
    RemoveLoading();
    // A refused answer leaves the request where it was: the user may try again.
    if (HandleGeneralServerErr(code, communicator, data) || data.isNull() || !m_popup.Get())
        return;
    // Whole 64-bit ids: a narrowed compare would miss players above 2^32.
    const long long answered = static_cast<long long>(m_ullPendingPid);
    // With requests from 7, 9 and 12 and a pending id of 9, the rows 7 and 12 remain in order. An
    // id no longer listed removes nothing.
    m_spRequests->erase(std::remove_if(m_spRequests->begin(), m_spRequests->end(),
                                       [answered](const storage::CPlayer& p)
                                       { return p.GetPid() == answered; }),
                        m_spRequests->end());
    m_popup.Get()->RefreshList(m_spRequests);
    auto& queries = data->GetGetInfoMap();
    auto found = queries.find(storage::CGetInfoUserFriendRequestCnt::NAME);
    // Stays 0 if the reply has no count record, and that 0 is then stored.
    int count = 0;
    if (found != queries.end())
        if (auto* record = dynamic_cast<storage::CGetInfoUserFriendRequestCnt*>(found->second.get()))
            count = record->GetFriendRequestCnt();
    Poco::AutoPtr<manager::CCore> core = manager::CCore::GetInstance();
    if (!core.isNull() && core->GetPlayerManager())
        core->GetPlayerManager()->SetUserFriendRequestCnt(count);
}

void CSocietyPopupControllerAbstract::OnCloseBtnPressed()
{
    QV_LOG_DEBUG("CSocietyPopupControllerAbstract::OnCloseBtnPressed");
    if (!m_popup.Get())
        return;
    // Closing may drop the last outside reference; this one keeps the members usable until the
    // handler has been told.
    Poco::AutoPtr<CSocietyPopupControllerAbstract> self(this, true);
    m_popup.Get()->Close();
    m_popup.Release();
    if (!m_spInfo.isNull() && m_spInfo->GetHandler())
        m_spInfo->GetHandler()->OnPopupEvent(m_spInfo->GetPopupTag(), -1);
    // Reported: the handler no longer needs holding.
    m_spReportTo = nullptr;
}

} // namespace controller
} // namespace QVTemplate
