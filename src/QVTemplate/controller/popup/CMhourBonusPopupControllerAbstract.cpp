/*
 * Shows the multi-hour bonus popup and carries a claim from the button press to the server's
 * reply. The constructor keeps the bonus state and the bonus table, and Run builds the view from
 * them through a replaceable factory pointer. Presses come back to OnButtonPressed, which either
 * puts the store over the popup or sends the claim with this controller as its listener.
 * OnServerCompleted then takes both parts of the answer out of the reply, passes them on to the
 * lobby and takes down popup and overlay.
 */
#include "QVTemplate/controller/popup/CMhourBonusPopupControllerAbstract.h"

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/controller/CLobbyControllerAbstract.h"
#include "QVTemplate/controller/CPopupQueueController.h"
#include "QVTemplate/controller/CStorePopupControllerAbstract.h"
#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/manager/CGAManager.h"
#include "QVTemplate/manager/CGeneralManager.h"
#include "QVTemplate/server/CQVServerCommunicator.h"
#include "QVTemplate/server/CQVServerData.h"
#include "QVTemplate/storage/getinfo/game/CGetInfoBaseMhourBonusList.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserMhourBonus.h"
#include "QVTemplate/task/CAbstractTask.h"
#include "QVTemplate/ui/CMainMenuSceneAbstract.h"
#include "engine/base/Director.h"

namespace QVTemplate
{
namespace controller
{

namespace {

const int kButtonSound = 2;
const int kAnalyticsUpsell = 1;
const int kAnalyticsPackageBoost = 7;

// Gives null both when the reply has no entry under Q::NAME and when the entry is of another type,
// so callers need only one test. The pointer is borrowed from the reply and must not be kept
// beyond it.
template <class Q> Q* FindQuery(server::CQVServerData& data)
{
    auto& queries = data.GetGetInfoMap();
    auto found = queries.find(Q::NAME);
    return found == queries.end() ? nullptr : dynamic_cast<Q*>(found->second.get());
}

} // namespace

CMhourBonusPopupControllerAbstract::FpCreateMhourPopup CMhourBonusPopupControllerAbstract::s_fpCreateMhourPopup =
    &ui::CMhourBonusPopupAbstract::MakePopup;

CMhourBonusPopupControllerAbstract::CMhourBonusPopupControllerAbstract(
    const Poco::SharedPtr<storage::CUserMhourBonus>& mhourBonus, const storage::CBonusListPtr& bonusList)
    : m_spBonus(mhourBonus), m_spBonusList(bonusList)
{
}

bool CMhourBonusPopupControllerAbstract::Run(long long popupId, engine::Scene* scene,
                                             const Poco::AutoPtr<storage::CBaseInfo>&)
{
    QV_LOG_DEBUG("CMhourBonusPopupControllerAbstract:: Run");
    ui::CMhourBonusPopupAbstract* view = s_fpCreateMhourPopup ? s_fpCreateMhourPopup(m_spBonus, m_spBonusList) : nullptr;
    // The view is used without a null test below, so a missing factory or a failed build has to
    // end here.
    if (!m_popup.Attach(view, popupId, scene))
        return false;
    view->SetStardardViewEventListener(this);
    view->ShowPopup(ui::ePOPUP_EFFECT_SCALE_IN);
    return true;
}

void CMhourBonusPopupControllerAbstract::OnButtonPressed(engine::Object* sender, unsigned int)
{
    // The choice rests on the sender's own tag, not on the tag argument; a sender that is no node
    // is ignored.
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node)
        return;
    Poco::AutoPtr<manager::CCore> core = manager::CCore::GetInstance();
    switch (node->getTag())
    {
    case eBUTTONTAG_BUY_PACKAGE:
        core->PlaySound(kButtonSound, false);
        // The bonus popup is not closed here, so the claim button is still there once the store is
        // gone.
        CPopupQueueController::GetInstance()->PopNow(
            new CStorePopupControllerAbstract(ui::CStorePopupAbstract::eSTORE_TAB_CHIPS, ""), new storage::CBaseInfo());
        core->GetGAManager()->SendEvent(kAnalyticsUpsell, kAnalyticsPackageBoost, "open-chips-shop");
        break;
    case eBUTTONTAG_CLAIM:
        core->PlaySound(kButtonSound, false);
        // The overlay goes up before the request is sent, so the reply finds it in place to
        // remove.
        ShowLoading(eLOADING_TYPE_NORMAL, eLOADING_NEXT_BTN_TO_NONE);
        core->GetGeneralManager()->ClaimMultiHoursBonus(task::CAbstractTask::GenerateTaskId(), this);
        break;
    default:
        break;
    }
}

void CMhourBonusPopupControllerAbstract::OnServerCompleted(int code, int operation,
                                                           Poco::AutoPtr<server::CQVServerCommunicator> communicator,
                                                           Poco::AutoPtr<server::CQVServerData> data)
{
    QV_LOG_DEBUG("CMhourBonusPopupControllerAbstract::OnServerCompleted");
    // Replies to other operations must not close the popup or take down the overlay of a claim
    // still running.
    if (operation != kOperationClaim)
        return;
    QV_LOG_DEBUG("eOP_CLAIM_MHOUR_BONUS");
    // The close may let the queue drop this controller.
    Poco::AutoPtr<CMhourBonusPopupControllerAbstract> self(this, true);
    // The general error handling runs first, even for a reply without data; only after it is the
    // null test made.
    if (!HandleGeneralServerErr(code, communicator, data) && !data.isNull())
    {
        auto* table = FindQuery<storage::CGetInfoBaseMhourBonusList>(*data);
        auto* state = FindQuery<storage::CGetInfoUserMhourBonus>(*data);
        // Only the lobby keeps the multi-hour timer; a reply reaching another scene updates none.
        auto* lobby = dynamic_cast<ui::CMainMenuSceneAbstract*>(engine::Director::getInstance()->getRunningScene());
        // The timer needs state and table together; with either one absent it stays as it was. The
        // server's time goes along with them.
        if (lobby && table && state && !lobby->GetLobbyController().isNull())
            lobby->GetLobbyController()->UpdateMhourTimer(state->GetUserMhourBonus(), table->GetBonusList(),
                                                          data->GetSrvTs());
        UpdateCurrentSenceUserInfo();
    }
    // Reached after failed claims too, so an error cannot leave the overlay blocking the screen.
    m_popup.Close();
    RemoveLoading();
}

} // namespace controller
} // namespace QVTemplate
