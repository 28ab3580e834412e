/*
 * Starts purchases and product-list refreshes through the IAP manager and reports how a purchase
 * ended. Each request first registers this controller for purchase completions, then goes out
 * under a fresh task id, and then puts a loading overlay on the running scene if a result is
 * awaited. The answer arrives in OnIAPCompleted, which shows a message for a purchase and takes
 * the overlay down. The flag m_bIsIAPHandlerRegistered keeps the registration to one per
 * controller.
 */
#include "QVTemplate/controller/CBaseIAPController.h"

#include "QVTemplate/controller/CGenericPopupController.h"
#include "QVTemplate/controller/CPopupQueueController.h"
#include "QVTemplate/iap/CIAPManager.h"
#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/manager/CMessageManager.h"
#include "QVTemplate/storage/model/popup/CGenericPopupInfo.h"
#include "QVTemplate/task/CAbstractTask.h"
#include "QVTemplate/ui/base/layer/CBaseScene.h"
#include "engine/base/Director.h"

namespace QVTemplate { namespace controller {

namespace {

ui::CBaseScene* RunningScene()
{
    return dynamic_cast<ui::CBaseScene*>(engine::Director::getInstance()->getRunningScene());
}

void ShowOverlay()
{
    if (ui::CBaseScene* scene = RunningScene())
        scene->ShowLoading(eLOADING_TYPE_NORMAL, eLOADING_NEXT_BTN_TO_NONE);
}

void RemoveOverlay()
{
    if (ui::CBaseScene* scene = RunningScene())
        scene->RemoveLoading();
}

} // namespace

CBaseIAPController::CBaseIAPController() : m_bIsIAPHandlerRegistered(false) {}

CBaseIAPController::~CBaseIAPController()
{
    // Whether or not it registered: a purchase that completes later is then dropped.
    Poco::AutoPtr<manager::CCore> core = manager::CCore::GetExisting();
    if (!core.isNull() && !core->GetMessageManager().isNull())
        core->GetMessageManager()->UnRegIAPHandler(this);
}

void CBaseIAPController::RegIAPHandler()
{
    // Called before every request and again on completion, so repeated calls must be harmless:
    // only the first reaches the message manager.
    if (m_bIsIAPHandlerRegistered)
        return;
    manager::CCore::GetInstance()->GetMessageManager()->RegIAPHandler(this);
    m_bIsIAPHandlerRegistered = true;
}

bool CBaseIAPController::HasProduct() { return manager::CCore::GetInstance()->GetIAPManager()->HasProduct(); }

void CBaseIAPController::UpdateProductList(bool wantResult)
{
    RegIAPHandler();
    // Without a wanted result the handler is null and no overlay goes up, as no completion would
    // come back here to remove it.
    manager::CCore::GetInstance()->GetIAPManager()->UpdateProductList(task::CAbstractTask::GenerateTaskId(),
                                                                      wantResult ? this : nullptr);
    if (wantResult)
        ShowOverlay();
}

// The overlay raised here is removed by OnIAPCompleted for operation 35; a subclass that overrides
// that method must pass purchases on to this one or the overlay stays.
void CBaseIAPController::BuyProduct(std::string productId)
{
    RegIAPHandler();
    manager::CCore::GetInstance()->GetIAPManager()->BuyProduct(task::CAbstractTask::GenerateTaskId(), this, productId);
    ShowOverlay();
}

void CBaseIAPController::OnIAPCompleted(int code, int operation, task::CAbstractTaskPtr)
{
    RegIAPHandler();
    if (operation != kOperationPurchase)
        return;
    // Code 0 gives the success text, -50000 gives no popup, and any other code, such as 1 or -1,
    // gives the failure text.
    if (code != kCodeIgnored)
    {
        Poco::AutoPtr<storage::CGenericPopupInfo> info = new storage::CGenericPopupInfo();
        info->SetType(storage::CGenericPopupInfo::ePOPUPTYPE_MESSAGE);
        info->SetButtonType(storage::CGenericPopupInfo::eBUTTONTYPE_OK);
        info->SetWithCloseButton(false);
        if (code == 0)
        {
            info->SetMessage("Payment successful, thank you for your purchase.");
            info->SetOkButtonText("Continue");
        }
        else
        {
            info->SetMessage("Payment failed, please try again.");
            info->SetOkButtonText("Close");
        }
        CPopupQueueController::GetInstance()->PopNow(new CGenericPopupController(), info.cast<storage::CBaseInfo>());
    }
    // Outside the popup branch on purpose: an ignored purchase also raised an overlay in
    // BuyProduct, and it has to come down as well.
    RemoveOverlay();
}

}} // namespace QVTemplate::controller
