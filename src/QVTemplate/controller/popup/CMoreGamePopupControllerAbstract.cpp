/*
 * Opens the more-games popup and fills it from a task of the cross-sell manager. Run gives the
 * view this object both as event listener and as the handler through which it can call
 * GetCampaignList. That call starts the task, and its result returns to OnTaskCompleted, which
 * refreshes the list. m_bLoading ties the two ends together: it is set with the overlay and
 * cleared with it.
 */
#include "QVTemplate/controller/popup/CMoreGamePopupControllerAbstract.h"

#include <iostream>

#include "QVFramework/logging/QVLoggerUtil.h"

#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/manager/CXSManager.h"
#include "QVTemplate/task/CAbstractTask.h"
#include "QVTemplate/task/CGetMoreGameTask.h"

namespace QVTemplate { namespace controller {

CMoreGamePopupControllerAbstract::CMoreGamePopupControllerAbstract() : m_bLoading(false) {}

CMoreGamePopupControllerAbstract::~CMoreGamePopupControllerAbstract() {}

bool CMoreGamePopupControllerAbstract::Run(long long popupId, engine::Scene* scene,
                                           const Poco::AutoPtr<storage::CBaseInfo>&)
{
    ui::CMoreGamesPopupAbstract* view = ui::CMoreGamesPopupAbstract::MakePopup();
    if (!m_popup.Attach(view, popupId, scene))
        return false;
    // Comes after the attach, so a popup that could not be built leaves no overlay behind.
    ShowLoading(eLOADING_TYPE_NORMAL, eLOADING_NEXT_BTN_TO_NONE);
    m_bLoading = true;
    QV_LOG_DEBUG("CMoreGamePopupControllerAbstract:: Run");
    view->SetStardardViewEventListener(this);
    view->SetXSControlHandler(this);
    view->ShowPopup(ui::ePOPUP_EFFECT_SCALE_IN);
    return true;
}

void CMoreGamePopupControllerAbstract::GetCampaignList()
{
    QV_LOG_DEBUG("CMoreGamePopupControllerAbstract::GetCampaignList");
    manager::CCore::GetInstance()->GetXSManager()->GetCampaignList(task::CAbstractTask::GenerateTaskId(), this);
}

void CMoreGamePopupControllerAbstract::OnTaskCompleted(int code, int operation, task::CAbstractTaskPtr task)
{
    QV_LOG_DEBUG("CMoreGamePopupControllerAbstract::OnTaskCompleted");
    if (operation != kOperationMoreGames)
        return;
    // The cast gives null for a task of another class, which is then treated as a failure even
    // when code is 0.
    Poco::AutoPtr<task::CGetMoreGameTask> moreGames = task.cast<task::CGetMoreGameTask>();
    if (code == 0 && !moreGames.isNull())
    {
        const std::vector<XSECampaign> campaigns = moreGames->GetCampaignList();
        std::cout << "eOP_GET_MORE_GAME_TASK complete" << std::endl;
        std::cout << "XSCampaigns.size(): " << campaigns.size() << std::endl;
        if (m_popup)
            m_popup->RefreshList(campaigns);
    }
    else
        std::cout << "eOP_GET_MORE_GAME_TASK not success" << std::endl;
    // Runs after success and failure alike. The flag lets only the first completion remove the
    // overlay, so a later fetch does not take down one it never put up.
    if (m_bLoading)
    {
        m_bLoading = false;
        RemoveLoading();
    }
}

void CMoreGamePopupControllerAbstract::OnButtonPressed(engine::Object*, unsigned int) {}

}} // namespace QVTemplate::controller
