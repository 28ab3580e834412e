/*
 * Shows the help popup with a view from a replaceable maker function, or from an override of
 * CreateHelpPopupLayer.
 */
#include "QVTemplate/controller/popup/CHelpPopupControllerAbstract.h"

namespace QVTemplate { namespace controller {

ui::CHelpPopupAbstract* (*CHelpPopupControllerAbstract::s_fpHelpPopup)() = &ui::CHelpPopupAbstract::MakePopup;

ui::CHelpPopupAbstract* CHelpPopupControllerAbstract::CreateHelpPopupLayer()
{
    return s_fpHelpPopup();
}

bool CHelpPopupControllerAbstract::Run(long long popupId, engine::Scene* scene, const Poco::AutoPtr<storage::CBaseInfo>&)
{
    ui::CHelpPopupAbstract* view = CreateHelpPopupLayer();
    // Has to succeed before the view is used; a refusal ends Run with nothing shown.
    if (!m_popup.Attach(view, popupId, scene))
        return false;
    view->ShowPopup(ui::ePOPUP_EFFECT_SCALE_IN);
    return true;
}

}} // namespace QVTemplate::controller
