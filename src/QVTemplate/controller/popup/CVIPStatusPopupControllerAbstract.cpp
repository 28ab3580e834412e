/*
 * Opens the VIP popup at once, asks for the user's VIP data and fills the view when the reply
 * comes. That reply carries the tier list and the user's standing, while the user's own tier comes
 * from the account manager. Because the popup may be closed in the meantime, the reply is applied
 * only if a view is still held. A button press opens the chip store, whichever tag it carries.
 */
#include "QVTemplate/controller/popup/CVIPStatusPopupControllerAbstract.h"

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/controller/CPopupQueueController.h"
#include "QVTemplate/controller/CStorePopupControllerAbstract.h"
#include "QVTemplate/manager/CAccountManager.h"
#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/manager/CPlayerManager.h"
#include "QVTemplate/server/CQVServerCommunicator.h"
#include "QVTemplate/server/CQVServerData.h"
#include "QVTemplate/storage/getinfo/game/CGetInfoVipList.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserVIPPoint.h"
#include "QVTemplate/task/CAbstractTask.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/popup/CVIPStatusPopupCellLayerAbstract.h"
#include "app/Config.h"
#include "engine/nodes/Node.h"

namespace QVTemplate { namespace controller {

namespace {

const int kTopTier = 5;

// Gives null both for a missing entry and for one of another type. The object still belongs to
// data, so the pointer must not outlive it.
template <class T> T* Query(server::CQVServerData& data, const std::string& name)
{
    auto& map = data.GetGetInfoMap();
    auto it = map.find(name);
    return it == map.end() ? nullptr : dynamic_cast<T*>(it->second.get());
}

} // namespace

CVIPStatusPopupControllerAbstract::CVIPStatusPopupControllerAbstract() {}

bool CVIPStatusPopupControllerAbstract::Run(long long popupId, engine::Scene* scene,
                                            const Poco::AutoPtr<storage::CBaseInfo>&)
{
    QV_LOG_DEBUG("Begin");
    ui::CVIPStatusPopupAbstract* view = ui::CVIPStatusPopupAbstract::MakePopup();
    if (!m_popup.Attach(view, popupId, scene))
        return false;
    view->SetStardardViewEventListener(this);
    view->ShowPopup(ui::ePOPUP_EFFECT_SCALE_IN);
    // Asked for only once the view is up, so a failed Attach leaves neither a pending request nor
    // an overlay behind.
    manager::CCore::GetInstance()->GetPlayerManager()->GetUserVIPData(task::CAbstractTask::GenerateTaskId(), this);
    ShowLoading(eLOADING_TYPE_NORMAL, eLOADING_NEXT_BTN_TO_NONE);
    return true;
}

void CVIPStatusPopupControllerAbstract::OnButtonPressed(engine::Object* sender, unsigned int tag)
{
    QV_LOG_DEBUG("Btn Tag: %d", static_cast<int>(tag));
    (void)sender;
    CPopupQueueController::GetInstance()->PopNow(
        Poco::AutoPtr<CBasePopupController>(
            new CStorePopupControllerAbstract(ui::CStorePopupAbstract::eSTORE_TAB_CHIPS, std::string())),
        Poco::AutoPtr<storage::CBaseInfo>(new storage::CBaseInfo()));
}

void CVIPStatusPopupControllerAbstract::OnServerCompleted(int code, int operation,
                                                          Poco::AutoPtr<server::CQVServerCommunicator> communicator,
                                                          Poco::AutoPtr<server::CQVServerData> data)
{
    if (operation != kOpVIPData)
        return;
    // The error handler stands first in the chain so that it runs even when the popup has closed;
    // an error it handles skips the filling.
    if (!HandleGeneralServerErr(code, communicator, data) && code == 0 && m_popup && !data.isNull())
    {
        auto* tiers = Query<storage::CGetInfoVipList>(*data, storage::CGetInfoVipList::NAME);
        auto* standing = Query<storage::CGetInfoUserVIPPoint>(*data, storage::CGetInfoUserVIPPoint::NAME);
        storage::CUserPtr user = manager::CCore::GetInstance()->GetAccountManager()->GetCurrentUser();
        const int userTier = user.isNull() ? 0 : user->GetVip();
        if (tiers && !tiers->GetVipList().isNull() && !tiers->GetVipList()->empty())
        {
            // A tier 3 user with 250 points to go gets "250" followed by s_strVipDesc1; at tier 5
            // the other text is used and no number is added. Without a standing the number is 0.
            const long long missing =
                standing && !standing->GetVIPStatus().isNull() ? standing->GetVIPStatus()->GetNextPointDiff() : 0;
            const std::string desc =
                userTier == kTopTier ? Config::s_strVipDesc2 : std::to_string(missing) + Config::s_strVipDesc1;
            for (const Poco::SharedPtr<storage::CVip>& tier : *tiers->GetVipList())
            {
                // Only tiers above 0 are looked up in the view, and a tier without a row is passed
                // over.
                if (tier.isNull() || tier->GetVip() <= 0)
                    continue;
                if (ui::CVIPStatusPopupCellLayerAbstract* row = m_popup->GetVIPLayer(tier->GetVip()))
                    row->OnUpdated(tier, userTier);
                if (ui::CLabel* label = m_popup->GetDescLabel())
                    label->setString(desc);
            }
        }
    }
    RemoveLoading();
}

}} // namespace QVTemplate::controller
