/*
 * Shows the daily bonus popup and carries its claim to the server and back. Run builds the view
 * and registers this controller as its listener; a press on the claim button puts up the loading
 * overlay and sends the request. The answer arrives in OnServerCompleted, which removes the
 * overlay and, on success, closes the popup and refreshes the user info.
 */
#include "QVTemplate/controller/popup/CDailyBonusPopupControllerAbstract.h"

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/manager/CGeneralManager.h"
#include "QVTemplate/task/CAbstractTask.h"

namespace QVTemplate { namespace controller {

namespace {
const int kButtonSound = 2;
} // namespace

CDailyBonusPopupControllerAbstract::CDailyBonusPopupControllerAbstract(
    Poco::SharedPtr<storage::CUserBonus> userBonus, ui::CDailyBonusPopupAbstract::CBonusListPtr bonusList)
    : m_spUserBonus(userBonus), m_spBonusList(bonusList)
{
}

CDailyBonusPopupControllerAbstract::~CDailyBonusPopupControllerAbstract() {}

bool CDailyBonusPopupControllerAbstract::Run(long long popupId, engine::Scene* scene,
                                             const Poco::AutoPtr<storage::CBaseInfo>&)
{
    QV_LOG_DEBUG("CDailyBonusPopupControllerAbstract:: Run");
    ui::CDailyBonusPopupAbstract* view = ui::CDailyBonusPopupAbstract::MakePopup(m_spUserBonus, m_spBonusList);
    // When Attach fails, the view is not touched again and Run reports that nothing was shown.
    if (!m_popup.Attach(view, popupId, scene))
        return false;
    view->SetStardardViewEventListener(this);
    view->ShowPopup(ui::ePOPUP_EFFECT_SCALE_IN);
    return true;
}

void CDailyBonusPopupControllerAbstract::OnButtonPressed(engine::Object* sender, unsigned int)
{
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node || node->getTag() != kClaimTag)
        return;
    // The overlay swallows further presses until the reply.
    ShowLoading(eLOADING_TYPE_NORMAL, eLOADING_NEXT_BTN_TO_NONE);
    QV_LOG_DEBUG("CDailyBonusPopupControllerAbstract::OnButtonPressed eBUTTONTAG_CLAIM");
    Poco::AutoPtr<manager::CCore> core = manager::CCore::GetInstance();
    core->PlaySound(kButtonSound, false);
    // Passing this as the listener is what routes the answer to OnServerCompleted.
    core->GetGeneralManager()->ClaimDailyBonus(task::CAbstractTask::GenerateTaskId(), this);
}

void CDailyBonusPopupControllerAbstract::OnActionCompleted(int, int, Poco::AutoPtr<storage::CAbstractManagerData>)
{
    QV_LOG_DEBUG("CDailyBonusPopupControllerAbstract::OnActionCompleted");
}

void CDailyBonusPopupControllerAbstract::OnServerCompleted(int code, int operation,
                                                           Poco::AutoPtr<server::CQVServerCommunicator> communicator,
                                                           Poco::AutoPtr<server::CQVServerData> data)
{
    QV_LOG_DEBUG("CDailyBonusPopupControllerAbstract::OnServerCompleted");
    // Answers to other operations leave before RemoveLoading, so they cannot lift the overlay
    // while the claim is still pending.
    if (operation != kOperationClaim)
        return;
    RemoveLoading();
    // A handled error leaves the popup open with the overlay gone, so the claim can be pressed
    // again.
    if (HandleGeneralServerErr(code, communicator, data))
        return;
    // The close may let the queue drop this controller.
    Poco::AutoPtr<CDailyBonusPopupControllerAbstract> self(this, true);
    // The true given to self makes it take a reference of its own, which keeps this object alive
    // for the refresh after the close.
    m_popup.Close();
    UpdateCurrentSenceUserInfo();
}

}} // namespace QVTemplate::controller
