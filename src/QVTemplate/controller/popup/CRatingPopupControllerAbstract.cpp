/*
 * Shows the rating prompt, reports it to analytics and stores the user's answer. The stored status
 * works in both directions: it selects the analytics action for the events, and the answer in
 * OnAlertViewEvent overwrites it. The action therefore has to be read before the status is
 * updated.
 */
#include "QVTemplate/controller/popup/CRatingPopupControllerAbstract.h"

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVFramework/userdefault/IQVUserDefault.h"
#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/manager/CGAManager.h"
#include "QVTemplate/manager/CPlayerManager.h"
#include "QVTemplate/utils/CSystemUtilFactory.h"
#include "QVTemplate/utils/ISystemUtil.h"
#include "app/Config.h"

namespace QVTemplate { namespace controller {

CRatingPopupControllerAbstract::CRatingPopupControllerAbstract() {}

bool CRatingPopupControllerAbstract::IsLevel3() const
{
    // Starts as remind-later, so a read that leaves it untouched makes the result false.
    int status = eRATE_GAME_REMIND_LATER;
    manager::CCore::GetInstance()->GetUserDefault()->GetInt(QVFramework::eUSERDEFAULT_RATE_GAME_STATUS, status);
    return status == eRATE_GAME_LEVEL3;
}

// Reads the stored status at each call: status 1 gives action 15, while 0, 2, 3 and 4 give 16.
int CRatingPopupControllerAbstract::GetRateGameGAAction() const
{
    return IsLevel3() ? kGAActionLevel3 : kGAActionFollowUp;
}

bool CRatingPopupControllerAbstract::Run(long long popupId, engine::Scene* scene,
                                         const Poco::AutoPtr<storage::CBaseInfo>&)
{
    QV_LOG_DEBUG("Begin");
    ui::CRatingPopupAbstract* view = ui::CRatingPopupAbstract::MakePopup();
    if (!m_popup.Attach(view, popupId, scene))
        return false;
    view->SetStardardViewEventListener(this);
    view->ShowPopup(ui::ePOPUP_EFFECT_SCALE_IN);
    // Sent only once the popup is attached, so prompts that failed to build are not counted.
    manager::CCore::GetInstance()->GetGAManager()->SendEvent(kGACategoryRateGame, GetRateGameGAAction(),
                                                             "rategame-pop");
    return true;
}

void CRatingPopupControllerAbstract::OnAlertViewEvent(int button)
{
    Poco::AutoPtr<manager::CCore> core = manager::CCore::GetInstance();
    // The event carries the action of the status that raised the prompt.
    const int action = GetRateGameGAAction();
    switch (button)
    {
    case 1:
        QV_LOG_DEBUG("Rate Us");
        core->GetGAManager()->SendEvent(kGACategoryRateGame, action, Config::s_strGALabelRateGame);
        // Stores 3 over the old status. For a prompt raised at status 1 the saved action is 15,
        // but GetRateGameGAAction would return 16 from here on.
        core->GetPlayerManager()->UpdateRateGameStatus(eRATE_GAME_RATED);
        // The answer is already stored when the link opens, and it stands even if there is no
        // system helper to open it.
        if (utils::ISystemUtil* system = utils::CSystemUtilFactory::GetSystemUtils())
            system->OpenUrl(Config::s_strRateUsLink);
        break;
    case 2:
        QV_LOG_DEBUG("Remind Me Later");
        core->GetGAManager()->SendEvent(kGACategoryRateGame, action, "remind-later");
        core->GetPlayerManager()->UpdateRateGameStatus(eRATE_GAME_REMIND_LATER);
        break;
    // Takes every button value other than 1 and 2, and stores 4, the same as an outright refusal.
    default:
        QV_LOG_DEBUG("No Thanks");
        core->GetGAManager()->SendEvent(kGACategoryRateGame, action, "Never");
        core->GetPlayerManager()->UpdateRateGameStatus(eRATE_GAME_NEVER);
        break;
    }
    m_popup.Close();
}

}} // namespace QVTemplate::controller
