/*
 * Shows a sit-and-go result: place and amount are fixed at construction, and Run builds the view
 * from them.
 */
#include "QVTemplate/controller/popup/CSitNGoResultPopupController.h"

#include "QVFramework/logging/QVLoggerUtil.h"

namespace QVTemplate { namespace controller {

CSitNGoResultPopupController::CSitNGoResultPopupController(int place, long long amount)
    : m_iPlace(place), m_llAmount(amount)
{
}

bool CSitNGoResultPopupController::Run(long long popupId, engine::Scene* scene, const Poco::AutoPtr<storage::CBaseInfo>&)
{
    QV_LOG_DEBUG("CSitNGoResultPopup:: Run");
    ui::CSitNGoResultPopup* view = ui::CSitNGoResultPopup::MakePopup(m_iPlace, m_llAmount);
    // Tested before view is used, since Attach refuses a null view or scene.
    if (!m_popup.Attach(view, popupId, scene))
        return false;
    view->ShowPopup(ui::ePOPUP_EFFECT_SCALE_IN);
    return true;
}

}} // namespace QVTemplate::controller
