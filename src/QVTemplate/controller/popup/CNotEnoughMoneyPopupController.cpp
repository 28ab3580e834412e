/*
 * Lets the generic popup handle a press first and then shows the store on the tab fixed at
 * construction.
 */
#include "QVTemplate/controller/popup/CNotEnoughMoneyPopupController.h"

#include "QVTemplate/controller/CPopupQueueController.h"
#include "QVTemplate/controller/CStorePopupControllerAbstract.h"
#include "QVTemplate/storage/model/CBaseInfo.h"

namespace QVTemplate { namespace controller {

CNotEnoughMoneyPopupController::CNotEnoughMoneyPopupController(ui::CStorePopupAbstract::EStorePopupTab tab)
    : m_eTab(tab)
{
}

void CNotEnoughMoneyPopupController::OnButtonPressed(engine::Object* sender, unsigned int tag)
{
    // The generic handling closes this popup and may release the last outside reference.
    Poco::AutoPtr<CNotEnoughMoneyPopupController> self(this, true);
    CGenericPopupController::OnButtonPressed(sender, tag);
    // Neither sender nor tag is looked at. m_eTab is read after the popup has closed, so the
    // reference held above is needed up to here.
    CPopupQueueController::GetInstance()->PopNow(new CStorePopupControllerAbstract(m_eTab, ""),
                                                 new storage::CBaseInfo());
}

}} // namespace QVTemplate::controller
