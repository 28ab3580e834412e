/*
 * Shows an upsell popup for a list of product ids and starts a purchase when one of its two plan
 * buttons is pressed. Run retains the view and listens to it, Buy maps a button to a position in
 * the list, and the purchase result comes back through OnIAPCompleted. The product list is shared
 * with whoever created the controller, and the same pointer is handed to the view, so both work
 * from one list.
 */
#include "QVTemplate/controller/CIAPUpsellPopupController.h"

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/manager/CGAManager.h"
#include "QVTemplate/ui/CIAPUpsellPopupAbstract.h"
#include "QVTemplate/ui/base/layer/EPopupEffects.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"

namespace QVTemplate { namespace controller {

namespace {
const int kButtonSound = 2;
const int kGACategoryUpsell = 1;
const int kGAActionClickUpsellPop = 6;
} // namespace

CIAPUpsellPopupController::CIAPUpsellPopupController(Poco::SharedPtr<std::vector<std::string>> productIds)
    : m_spProductIds(productIds), m_pPopup(nullptr)
{
}

CIAPUpsellPopupController::~CIAPUpsellPopupController() { ForgetPopup(); }

// The info argument is ignored, as the content comes entirely from the product ids.
bool CIAPUpsellPopupController::Run(long long popupId, engine::Scene* scene, const Poco::AutoPtr<storage::CBaseInfo>&)
{
    QV_LOG_DEBUG("CIAPUpsellPopupController:: Run");
    ui::CIAPUpsellPopupAbstract* popup = ui::CIAPUpsellPopupAbstract::MakePopup(m_spProductIds);
    if (!popup || !scene)
        return false;
    ForgetPopup();
    m_pPopup = popup;
    m_pPopup->retain();
    popup->SetPopupId(popupId);
    scene->addChild(popup);
    popup->SetStardardViewEventListener(this);
    popup->SetPopupListener(this);
    popup->ShowPopup(ui::ePOPUP_EFFECT_SCALE_IN);
    return true;
}

// Only logs: the list given at construction stays in use.
void CIAPUpsellPopupController::updateProductList(Poco::SharedPtr<std::vector<std::string>>)
{
    QV_LOG_DEBUG("CIAPUpsellPopupController:: updateProductList");
}

void CIAPUpsellPopupController::OnButtonPressed(engine::Object* sender, unsigned int)
{
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node)
        return;
    // Neither plan closes the popup here, and a node with any other tag is ignored.
    switch (node->getTag())
    {
    case kPlan1Tag:
        QV_LOG_DEBUG("CIAPUpsellPopupController::OnButtonPressed eBUTTONTAG_PLAN1");
        Buy(0);
        break;
    case kPlan2Tag:
        QV_LOG_DEBUG("CIAPUpsellPopupController::OnButtonPressed eBUTTONTAG_PLAN2");
        Buy(1);
        break;
    default:
        break;
    }
}

// The plan is a zero-based index. With a single product, plan 1 fails the test 1 < 1 and buys
// nothing, yet the sound and the analytics event still go out.
void CIAPUpsellPopupController::Buy(size_t plan)
{
    Poco::AutoPtr<manager::CCore> core = manager::CCore::GetInstance();
    core->PlaySound(kButtonSound, false);
    // The lobby raises the popup with two products; a shorter list buys nothing.
    if (!m_spProductIds.isNull() && plan < m_spProductIds->size())
        BuyProduct((*m_spProductIds)[plan]);
    core->GetGAManager()->SendEvent(kGACategoryUpsell, kGAActionClickUpsellPop, "");
}

void CIAPUpsellPopupController::OnIAPCompleted(int code, int operation, task::CAbstractTaskPtr task)
{
    // The base class handles every result first; the refresh below is added only for a purchase
    // that ended with code 0.
    CBaseIAPController::OnIAPCompleted(code, operation, task);
    if (code == 0 && operation == kOperationPurchase)
        UpdateCurrentSenceUserInfo();
}

void CIAPUpsellPopupController::OnPopupClose() { ForgetPopup(); }

void CIAPUpsellPopupController::ForgetPopup()
{
    // Closing and the destructor both come here, so the second call must find null and do nothing.
    if (!m_pPopup)
        return;
    // The view may outlive this controller in the scene: it must not call back into it.
    m_pPopup->SetPopupListener(nullptr);
    if (auto* upsell = dynamic_cast<ui::CIAPUpsellPopupAbstract*>(m_pPopup))
        upsell->SetStardardViewEventListener(nullptr);
    m_pPopup->release();
    m_pPopup = nullptr;
}

}} // namespace QVTemplate::controller
