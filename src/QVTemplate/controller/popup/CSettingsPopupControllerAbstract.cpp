#include "QVTemplate/controller/popup/CSettingsPopupControllerAbstract.h"

namespace QVTemplate { namespace controller {

ui::CSettingsPopupAbstract* (*CSettingsPopupControllerAbstract::s_fpSettingsPopup)() =
    &ui::CSettingsPopupAbstract::MakePopup;

CSettingsPopupControllerAbstract::CSettingsPopupControllerAbstract() : m_bHideChangeUserBtn(false) {}

CSettingsPopupControllerAbstract::~CSettingsPopupControllerAbstract() {}

void CSettingsPopupControllerAbstract::HideChangeUserBtn(bool hide)
{
    m_bHideChangeUserBtn = hide;
}

ui::CSettingsPopupAbstract* CSettingsPopupControllerAbstract::CreateSettingsPopupLayer()
{
    return s_fpSettingsPopup();
}

bool CSettingsPopupControllerAbstract::Run(long long popupId, engine::Scene* scene,
                                           const Poco::AutoPtr<storage::CBaseInfo>&)
{
    ui::CSettingsPopupAbstract* view = CreateSettingsPopupLayer();
    if (!m_popup.Attach(view, popupId, scene))
        return false;
    view->SetStardardViewEventListener(this);
    view->HideChangeUserBtn(m_bHideChangeUserBtn);
    view->ShowPopup(ui::ePOPUP_EFFECT_SCALE_IN);
    return true;
}

}} // namespace QVTemplate::controller
