/*
 * Shows the store popup and routes its events. Run builds the view with the product and promotion
 * lists and hands it to m_popup; after that, button presses switch its tab and purchase answers go
 * to the tab on screen. The callbacks test m_popup before using it, so an event that finds no
 * popup leaves the view alone.
 */
#include "QVTemplate/controller/CStorePopupControllerAbstract.h"

#include "QVTemplate/iap/CIAPManager.h"
#include "QVTemplate/manager/CAccountManager.h"
#include "QVTemplate/manager/CAppsManager.h"
#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/ui/IIAPViewHandler.h"
#include "engine/nodes/Node.h"

namespace QVTemplate { namespace controller {

namespace {
const int kButtonSound = 2;
}

CStorePopupControllerAbstract::CStorePopupControllerAbstract(ui::CStorePopupAbstract::EStorePopupTab tab,
                                                             std::string reason)
    : m_eTab(tab), m_strReason(std::move(reason))
{
}

CStorePopupControllerAbstract::~CStorePopupControllerAbstract() {}

bool CStorePopupControllerAbstract::Run(long long popupId, engine::Scene* scene,
                                        const Poco::AutoPtr<storage::CBaseInfo>&)
{
    Poco::AutoPtr<manager::CCore> core = manager::CCore::GetInstance();
    ui::CStorePopupAbstract* view =
        ui::CStorePopupAbstract::MakePopup(this, this, core->GetIAPManager()->GetIAPProductInfo(),
                                           core->GetAppsManager()->GetShopPromoInfoList(), m_eTab, m_strReason);
    // Attaching comes before showing: when it fails, the false result tells the caller that no
    // view is on screen.
    if (!m_popup.Attach(view, popupId, scene))
        return false;
    view->ShowPopup(ui::ePOPUP_EFFECT_SCALE_IN);
    return true;
}

void CStorePopupControllerAbstract::OnButtonPressed(engine::Object* sender, unsigned int)
{
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node)
        return;
    manager::CCore::GetInstance()->PlaySound(kButtonSound, false);
    if (!m_popup)
        return;
    // The node's own tag decides, not the unnamed second argument; a node with another tag plays
    // the sound and switches nothing.
    if (node->getTag() == kGoldTabTag)
        m_popup->SwitchToTab(ui::CStorePopupAbstract::eSTORE_TAB_GOLD);
    else if (node->getTag() == kChipsTabTag)
        m_popup->SwitchToTab(ui::CStorePopupAbstract::eSTORE_TAB_CHIPS);
}

void CStorePopupControllerAbstract::OnIAPCompleted(int code, int operation, task::CAbstractTaskPtr task)
{
    CBaseIAPController::OnIAPCompleted(code, operation, task);
    // Stays null without a popup, which is why both branches test tab before using it.
    ui::IIAPViewHandler* tab = m_popup ? m_popup->GetCurrentView() : nullptr;
    if (operation == kOperationProductList)
    {
        if (tab)
            tab->ReLoadProductList();
        // The refresh's overlay goes whether or not a tab is there to show the list.
        RemoveLoading();
    }
    else if (operation == kOperationPurchase)
    {
        UpdateCurrentSenceUserInfo();
        if (tab)
            tab->UpdateUserInfo(manager::CCore::GetInstance()->GetAccountManager()->GetCurrentUserCopy());
    }
}

}} // namespace QVTemplate::controller
