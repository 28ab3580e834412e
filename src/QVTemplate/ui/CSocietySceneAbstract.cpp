/*
 * Builds the friends screen and passes controller results on to its layers. Init gathers the
 * profile bar, the friend list and the menu bar in one container, and only then connects the
 * society controller and asks for the friend requests, so the layers stand before an answer can
 * arrive. Answers come back through the view handler methods, which forward them to the list or
 * the menu bar. A layer that could not be made is left out and the scene still opens.
 */
#include "QVTemplate/ui/CSocietySceneAbstract.h"

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/ui/CCommonMenuLayerAbstract.h"
#include "QVTemplate/ui/lobby/CProfileMenuLayerAbstract.h"
#include "QVTemplate/ui/scene/SceneParts.h"
#include "QVTemplate/ui/society/CFriendListLayerAbstract.h"

namespace QVTemplate
{
namespace ui
{

// The ui:: prefix is needed: inside this initialiser the bare name would find the virtual member
// of the same name. Function addresses are constants, so the hooks are set before any dynamic
// initialiser runs and one may already replace them.
CSocietySceneAbstract::FpCreateSocietyController CSocietySceneAbstract::s_fpCreateSocietyController =
    &ui::CreateSocietyController;
CSocietySceneAbstract::FpCreateProfileController CSocietySceneAbstract::s_fpCreateProfileController =
    &controller::CreateProfileController;
CSocietySceneAbstract::FpCreateProfileMenuLayer CSocietySceneAbstract::s_fpCreateProfileMenuLayer =
    &ui::CreateProfileMenuLayer;
CSocietySceneAbstract::FpCreateCommonMenuLayer CSocietySceneAbstract::s_fpCreateCommonMenuLayer =
    &ui::CreateCommonMenuLayer;
CSocietySceneAbstract::FpCreateFriendListLayer CSocietySceneAbstract::s_fpCreateFriendListLayer =
    &ui::CreateFriendListLayer;

// The controller:: prefix keeps this from calling itself, since the bare name would resolve to
// this very function.
Poco::AutoPtr<controller::CSocietyControllerAbstract> CreateSocietyController()
{
    return controller::CreateSocietyController();
}

engine::Scene* CSocietySceneAbstract::scene()
{
    return CBaseScene::MakeScene<CSocietySceneAbstract>();
}

CSocietySceneAbstract::CSocietySceneAbstract() {}

CSocietySceneAbstract::~CSocietySceneAbstract()
{
    // The controllers outlive the scene only when a popup still holds them: they must not call back.
    if (!m_spSocietyController.isNull())
        m_spSocietyController->SetFriendViewHandler(nullptr);
    // Undoes AttachProfileBar from Init. It also runs when Init gave up early, so the helper has
    // to accept a null controller.
    DetachProfileBar(m_spProfileController);
}

// Fails only when the base scene or the container cannot be built.
bool CSocietySceneAbstract::Init()
{
    if (!CBaseScene::Init())
        return false;
    CBaseLayer* container = CBaseLayer::MakeLayer<CBaseLayer>();
    if (!container)
        return false;
    CProfileMenuLayerAbstract* bar = CreateProfileMenuLayer();
    if (bar)
        container->addChild(bar);
    m_pFriendListLayer = CreateFriendListLayer();
    if (m_pFriendListLayer)
        container->addChild(m_pFriendListLayer);
    // The bar may be null here. The returned controller is kept because UpdateUserInfo and the
    // destructor need it.
    m_spProfileController = AttachProfileBar(CreateProfileController(), bar);
    m_pCommonMenuLayer = CreateCommonMenuLayer();
    if (m_pCommonMenuLayer)
    {
        // The friends button would lead to the screen already shown.
        m_pCommonMenuLayer->SetFriendBtnEnabled(false);
        container->addChild(m_pCommonMenuLayer);
    }
    addChild(container);
    // Comes after the last addChild, so that the reset covers all the layers in the container.
    container->resetChildrenTouchPriority(0);
    m_spSocietyController = CreateSocietyController();
    if (!m_spSocietyController.isNull())
    {
        // Registered before the request goes out; in the other order an answer delivered at once
        // would find no view.
        m_spSocietyController->SetFriendViewHandler(this);
        m_spSocietyController->GetFriendRequestList();
    }
    return true;
}

void CSocietySceneAbstract::UpdateUserInfo()
{
    RefreshProfileBar(m_spProfileController);
}

Poco::AutoPtr<controller::CSocietyControllerAbstract> CSocietySceneAbstract::GetSocietyController() const
{
    return m_spSocietyController;
}

Poco::AutoPtr<controller::CSocietyControllerAbstract> CSocietySceneAbstract::GetSocietyController()
{
    return m_spSocietyController;
}

void CSocietySceneAbstract::OnUpdated()
{
    QV_LOG_DEBUG("CSocietySceneAbstract::OnUpdated");
}

void CSocietySceneAbstract::RefreshFriendList(storage::CPlayerValueListPtr list)
{
    // Without a list layer the result is dropped, as Init allows the scene to run without one.
    if (m_pFriendListLayer)
        m_pFriendListLayer->RefreshFriendList(list);
}

void CSocietySceneAbstract::RefreshFriendRequestCnt()
{
    if (m_pCommonMenuLayer)
        m_pCommonMenuLayer->RefreshUserFriendRequestCnt();
}

Poco::AutoPtr<controller::CSocietyControllerAbstract> CSocietySceneAbstract::CreateSocietyController()
{
    // Init calls the virtual method, so a subclass can override it and bypass the hook; the other
    // Create methods work alike.
    return FromHook(s_fpCreateSocietyController);
}

Poco::AutoPtr<controller::CProfileControllerAbstract> CSocietySceneAbstract::CreateProfileController()
{
    return FromHook(s_fpCreateProfileController);
}

CProfileMenuLayerAbstract* CSocietySceneAbstract::CreateProfileMenuLayer()
{
    return FromHook(s_fpCreateProfileMenuLayer);
}

CCommonMenuLayerAbstract* CSocietySceneAbstract::CreateCommonMenuLayer()
{
    return FromHook(s_fpCreateCommonMenuLayer);
}

CFriendListLayerAbstract* CSocietySceneAbstract::CreateFriendListLayer()
{
    return FromHook(s_fpCreateFriendListLayer);
}

} // namespace ui
} // namespace QVTemplate
