/*
 * Passes the player's answer to the Facebook offer on to the controller of whichever scene is
 * running. Run builds the popup from the values given to the constructor, and OnButtonPressed
 * later looks up the scene, closes the popup and calls that scene's controller. The log-in itself
 * is not done here. Under a scene of another type a press has no effect and the popup stays open.
 */
#include "QVTemplate/controller/startup/CLoginWithFbPopupController.h"

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/controller/CSocietyControllerAbstract.h"
#include "QVTemplate/controller/startup/CStartupControllerAbstract.h"
#include "QVTemplate/ui/CLoadingSceneAbstract.h"
#include "QVTemplate/ui/CLoginWithFbPopup.h"
#include "QVTemplate/ui/CSocietySceneAbstract.h"
#include "engine/base/Director.h"
#include "engine/nodes/Scene.h"

namespace QVTemplate { namespace controller {

CLoginWithFbPopupController::CLoginWithFbPopupController(bool isNew, long long incentive)
    : m_llIncentive(incentive), m_bIsNew(isNew)
{
}

CLoginWithFbPopupController::~CLoginWithFbPopupController() {}

bool CLoginWithFbPopupController::Run(long long popupId, engine::Scene* scene, const Poco::AutoPtr<storage::CBaseInfo>&)
{
    QV_LOG_DEBUG("Begin");
    if (!scene)
        return false;
    ui::CLoginWithFbPopup* popup = ui::CLoginWithFbPopup::MakePopup(m_bIsNew, m_llIncentive);
    if (!popup)
        return false;
    m_popup.Show(popup, popupId, scene, this);
    return true;
}

void CLoginWithFbPopupController::ClosePopup()
{
    // There is nothing left to close once OnPopupClose has let the popup go.
    if (m_popup.Get())
        m_popup.Get()->Close();
}

void CLoginWithFbPopupController::OnPopupClose() { m_popup.Forget(); }

void CLoginWithFbPopupController::OnButtonPressed(engine::Object* sender, unsigned int)
{
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node)
        return;
    // The sender's own tag decides, not the second argument; other tags leave the popup as it is.
    const unsigned tag = static_cast<unsigned>(node->getTag());
    if (tag != kTagClose && tag != kTagFbLogin)
        return;
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    // The queue may drop its reference to this controller when the popup closes.
    Poco::AutoPtr<CLoginWithFbPopupController> self(this, true);
    if (auto* startup = dynamic_cast<ui::CLoadingSceneAbstract*>(running))
    {
        // Fetched before the popup closes, so this reference keeps the start-up controller alive
        // through the closing and the call after it.
        Poco::AutoPtr<CStartupControllerAbstract> controller = startup->GetStartupController();
        QV_LOG_DEBUG(tag == kTagClose ? "Close." : "FbLogin.");
        ClosePopup();
        if (!controller)
            return;
        if (tag == kTagClose)
            controller->GotoMainMenuScene();
        else
            controller->LoginWithFb();
    }
    else if (auto* society = dynamic_cast<ui::CSocietySceneAbstract*>(running))
    {
        Poco::AutoPtr<CSocietyControllerAbstract> controller = society->GetSocietyController();
        QV_LOG_DEBUG(tag == kTagClose ? "Close." : "FbLogin.");
        ClosePopup();
        // A plain close needs no further step here, because the friends screen simply stays in
        // place.
        if (tag == kTagFbLogin && controller)
            controller->LoginWithFb();
    }
}

}} // namespace QVTemplate::controller
