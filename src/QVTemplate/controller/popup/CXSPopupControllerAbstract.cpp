/*
 * Shows one campaign and reacts to its two buttons, reporting the opening and a yes to analytics.
 * Run has to attach the view before using it. A yes or no then closes it through the holder, which
 * also detaches the listener, so later presses no longer arrive here.
 */
#include "QVTemplate/controller/popup/CXSPopupControllerAbstract.h"

#include "QVApp/XSEngine/XSEngineWrap.h"
#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/manager/CGAManager.h"
#include "engine/nodes/Node.h"

namespace QVTemplate { namespace controller {

namespace {
const int kButtonSound = 2;
}

CXSPopupControllerAbstract::CXSPopupControllerAbstract(const XSECampaign& campaign) : m_campaign(campaign) {}

bool CXSPopupControllerAbstract::Run(long long popupId, engine::Scene* scene, const Poco::AutoPtr<storage::CBaseInfo>&)
{
    QV_LOG_DEBUG("Begin");
    ui::CXSPopupAbstract* view = ui::CXSPopupAbstract::MakePopup(m_campaign);
    if (!m_popup.Attach(view, popupId, scene))
        return false;
    view->SetStardardViewEventListener(this);
    view->ShowPopup(ui::ePOPUP_EFFECT_SCALE_IN);
    // Sent after Attach has succeeded, so a popup that could not be shown is not counted.
    manager::CCore::GetInstance()->GetGAManager()->SendEvent(kGACategoryXsell, kGAActionOpen, "");
    QV_LOG_DEBUG("End");
    return true;
}

void CXSPopupControllerAbstract::OnButtonPressed(engine::Object* sender, unsigned int)
{
    auto* node = dynamic_cast<engine::Node*>(sender);
    // A sender that is not a node gives tag 0, which matches neither button, so the popup stays
    // open.
    const int tag = node ? node->getTag() : 0;
    QV_LOG_DEBUG("Btn Tag: %d", tag);
    Poco::AutoPtr<manager::CCore> core = manager::CCore::GetInstance();
    if (tag == eBUTTONTAG_YES)
    {
        QV_LOG_DEBUG("CXSPopupControllerAbstract::eBUTTONTAG_YES");
        core->PlaySound(kButtonSound, false);
        // The engine opens only web and store links.
        if (Poco::SharedPtr<XSEngineWrap> engine = core->GetXSEngine())
            engine->clickCampaign(m_campaign.link);
        // Counted even when there is no engine to open the link.
        core->GetGAManager()->SendEvent(kGACategoryXsell, kGAActionClick, std::to_string(m_campaign.camId));
        m_popup.Close();
    }
    else if (tag == eBUTTONTAG_NO)
    {
        QV_LOG_DEBUG("CXSPopupControllerAbstract::eBUTTONTAG_NO");
        core->PlaySound(kButtonSound, false);
        m_popup.Close();
    }
}

}} // namespace QVTemplate::controller
