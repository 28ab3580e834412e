/*
 * Builds the news popup from the list given at construction and shows it with this controller as
 * listener.
 */
#include "QVTemplate/controller/popup/CNewsPopupControllerAbstract.h"

#include "QVFramework/logging/QVLoggerUtil.h"

namespace QVTemplate { namespace controller {

CNewsPopupControllerAbstract::CNewsPopupControllerAbstract(ui::CNewsPopupAbstract::CNewsListPtr news) : m_spNews(news) {}

bool CNewsPopupControllerAbstract::Run(long long popupId, engine::Scene* scene, const Poco::AutoPtr<storage::CBaseInfo>&)
{
    QV_LOG_DEBUG("CNewsPopupControllerAbstract:: Run");
    ui::CNewsPopupAbstract* view = ui::CNewsPopupAbstract::MakePopupWithData(m_spNews);
    // Must come before the view is used: a view that could not be made or attached ends the run
    // with nothing shown.
    if (!m_popup.Attach(view, popupId, scene))
        return false;
    view->SetStardardViewEventListener(this);
    view->ShowPopup(ui::ePOPUP_EFFECT_SCALE_IN);
    return true;
}

}} // namespace QVTemplate::controller
