/*
 * Builds the start-up controller and the start-up layer and passes calls between them. Init makes
 * both through replaceable function pointers, which must therefore be set before the scene is
 * created, and registers the scene as the controller's view handler. When the controller asks for
 * the log-in choice, GotoLogin hands the request to the layer.
 */
#include "QVTemplate/ui/CLoadingSceneAbstract.h"

#include "QVTemplate/controller/startup/CStartupControllerAbstract.h"
#include "QVTemplate/ui/CLoadingLayerAbstract.h"

namespace QVTemplate { namespace ui {

CLoadingSceneAbstract::FpCreateStartupController CLoadingSceneAbstract::s_fpCreateStartupController =
    &controller::CreateStartupController;
CLoadingSceneAbstract::FpCreateLoadingLayer CLoadingSceneAbstract::s_fpCreateLoadingLayer = &ui::CreateLoadingLayer;

engine::Scene* CLoadingSceneAbstract::scene() { return CBaseScene::MakeScene<CLoadingSceneAbstract>(); }

engine::Scene* CreateLoadingScene() { return CLoadingSceneAbstract::scene(); }

CLoadingSceneAbstract::CLoadingSceneAbstract() : m_pStartupLayer(nullptr) {}

CLoadingSceneAbstract::~CLoadingSceneAbstract()
{
    // The controller is reference counted and can outlive the scene, so its pointer back to the
    // scene is cleared here; otherwise it could call a destroyed object.
    if (m_spStartupController)
        m_spStartupController->SetViewHandler(nullptr);
}

bool CLoadingSceneAbstract::Init()
{
    if (!CBaseScene::Init())
        return false;
    // The layer asks the scene for this controller when it enters the stage, so the controller has
    // to exist by then.
    m_spStartupController = CreateStartupController();
    if (m_spStartupController)
        m_spStartupController->SetViewHandler(this);
    m_pStartupLayer = CreateLoadingLayer();
    // Without a layer the scene still initialises, and GotoLogin then does nothing.
    if (m_pStartupLayer)
        addChild(m_pStartupLayer);
    return true;
}

Poco::AutoPtr<controller::CStartupControllerAbstract> CLoadingSceneAbstract::GetStartupController() const
{
    return m_spStartupController;
}

Poco::AutoPtr<controller::CStartupControllerAbstract> CLoadingSceneAbstract::GetStartupController()
{
    return m_spStartupController;
}

void CLoadingSceneAbstract::GotoLogin(bool isNew, long long incentive)
{
    if (m_pStartupLayer)
        m_pStartupLayer->ShowLoginContent(isNew, incentive);
}

// A null hook gives an empty pointer, which Init accepts. A subclass can override this instead of
// setting the hook.
Poco::AutoPtr<controller::CStartupControllerAbstract> CLoadingSceneAbstract::CreateStartupController()
{
    return s_fpCreateStartupController ? s_fpCreateStartupController()
                                       : Poco::AutoPtr<controller::CStartupControllerAbstract>();
}

CLoadingLayerAbstract* CLoadingSceneAbstract::CreateLoadingLayer()
{
    return s_fpCreateLoadingLayer ? s_fpCreateLoadingLayer() : nullptr;
}

}} // namespace QVTemplate::ui
