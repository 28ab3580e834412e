/*
 * Builds the Facebook gifts scene and links its layers to two controllers. Init creates the gifts
 * controller, the layers and the profile controller through virtual Create methods, registers the
 * scene as the gifts controller's view, and joins the profile controller to the profile bar.
 * Request lists then arrive through RefreshFbRequestList and go on to the list layer. The
 * destructor undoes both links.
 */
#include "QVTemplate/ui/scene/CFbSendRecGiftsSceneAbstract.h"

#include <iostream>

#include "QVTemplate/controller/CProfileControllerAbstract.h"
#include "QVTemplate/controller/gift/CFbSendRecGiftsControllerAbstract.h"
#include "QVTemplate/ui/CCommonMenuLayerAbstract.h"
#include "QVTemplate/ui/gift/CFbSendRecGiftsLayerAbstract.h"
#include "QVTemplate/ui/lobby/CProfileMenuLayerAbstract.h"
#include "QVTemplate/ui/scene/SceneParts.h"

namespace QVTemplate { namespace ui {

// The hooks are shared by all scenes of this class and are read during Init, so a replacement must
// be in place before scene() is called. The namespace prefix keeps the lookup from finding the
// scene's own method of the same name.
CFbSendRecGiftsSceneAbstract::FpCreateProfileController CFbSendRecGiftsSceneAbstract::s_fpCreateProfileController =
    &controller::CreateProfileController;
CFbSendRecGiftsSceneAbstract::FpCreateProfileMenuLayer CFbSendRecGiftsSceneAbstract::s_fpCreateProfileMenuLayer =
    &ui::CreateProfileMenuLayer;
CFbSendRecGiftsSceneAbstract::FpCreateCommonMenuLayer CFbSendRecGiftsSceneAbstract::s_fpCreateCommonMenuLayer =
    &ui::CreateCommonMenuLayer;
CFbSendRecGiftsSceneAbstract::FpCreateFbSendRecGiftsLayer CFbSendRecGiftsSceneAbstract::s_fpCreateFbSendRecGiftsLayer =
    &ui::CreateFbSendRecGiftsLayer;

engine::Scene* CFbSendRecGiftsSceneAbstract::scene()
{
    return MakeScene<CFbSendRecGiftsSceneAbstract>();
}

// The layers stay null until Init makes them, and remain null if creation fails, so their getters
// can return null.
CFbSendRecGiftsSceneAbstract::CFbSendRecGiftsSceneAbstract()
    : m_pProfileMenuLayer(nullptr), m_pFbSendRecGiftsLayer(nullptr), m_pCommonMenuLayer(nullptr)
{
}

CFbSendRecGiftsSceneAbstract::~CFbSendRecGiftsSceneAbstract()
{
    // The controller is reference-counted and the getters hand out further references, so it can
    // outlive the scene. Without this it would keep a pointer to a destroyed view.
    if (!m_spController.isNull())
        m_spController->SetFbSendRecGiftsViewHandler(nullptr);
    DetachProfileBar(m_spProfileController);
}

bool CFbSendRecGiftsSceneAbstract::Init()
{
    if (!CBaseScene::Init())
        return false;
    // Creation happens here and not in the constructor, where a derived class's Create overrides
    // would not be called.
    m_spController = CreateFbSendRecGiftsController();
    if (!m_spController.isNull())
        m_spController->SetFbSendRecGiftsViewHandler(this);

    m_pProfileMenuLayer = CreateProfileMenuLayer();
    // A missing layer does not make Init fail; the scene just goes without it. A bar 80 high is
    // placed at y = kDesignHeight - 80.
    if (m_pProfileMenuLayer)
    {
        // The profile bar sits on the design area's top edge.
        m_pProfileMenuLayer->setPosition(0, kDesignHeight - m_pProfileMenuLayer->getContentSize().height);
        addChild(m_pProfileMenuLayer);
    }

    m_pFbSendRecGiftsLayer = CreateFbSendRecGiftsLayer();
    if (m_pFbSendRecGiftsLayer)
        addChild(m_pFbSendRecGiftsLayer);

    // Has to follow the creation of the bar, whose pointer is passed here and may be null.
    m_spProfileController = AttachProfileBar(CreateProfileController(), m_pProfileMenuLayer);

    m_pCommonMenuLayer = CreateCommonMenuLayer();
    if (m_pCommonMenuLayer)
    {
        m_pCommonMenuLayer->SetGiftBtnEnabled(false);
        addChild(m_pCommonMenuLayer);
    }
    return true;
}

void CFbSendRecGiftsSceneAbstract::UpdateUserInfo()
{
    RefreshProfileBar(m_spProfileController);
}

Poco::AutoPtr<controller::CFbSendRecGiftsControllerAbstract> CFbSendRecGiftsSceneAbstract::GetFbSendRecGiftsController() const
{
    return m_spController;
}

Poco::AutoPtr<controller::CFbSendRecGiftsControllerAbstract> CFbSendRecGiftsSceneAbstract::GetFbSendRecGiftsController()
{
    return m_spController;
}

Poco::AutoPtr<controller::CProfileControllerAbstract> CFbSendRecGiftsSceneAbstract::GetProfileController() const
{
    return m_spProfileController;
}

void CFbSendRecGiftsSceneAbstract::OnUpdated()
{
    std::cout << "OnUpdated" << std::endl;
}

// The list is passed on unchecked, even when null; without a list layer it is dropped and not kept
// for later.
void CFbSendRecGiftsSceneAbstract::RefreshFbRequestList(Poco::AutoPtr<storage::CFbRequestDataList> list)
{
    if (m_pFbSendRecGiftsLayer)
        m_pFbSendRecGiftsLayer->RefreshFbRequestList(list);
}

// Null before Init has run or when the hook gave no layer.
CCommonMenuLayerAbstract* CFbSendRecGiftsSceneAbstract::GetCommonMenuLayer() const { return m_pCommonMenuLayer; }
CCommonMenuLayerAbstract* CFbSendRecGiftsSceneAbstract::GetCommonMenuLayer() { return m_pCommonMenuLayer; }

// Unlike the other parts, this one's hook lives on the controller class, so replacing it affects
// all users of that hook.
Poco::AutoPtr<controller::CFbSendRecGiftsControllerAbstract> CFbSendRecGiftsSceneAbstract::CreateFbSendRecGiftsController()
{
    std::cout << "CFbSendRecGiftsSceneAbstract::CreateFbSendRecGiftsController \n";
    return FromHook(controller::CFbSendRecGiftsControllerAbstract::s_fpCreateFbSendRecGiftsController);
}

Poco::AutoPtr<controller::CProfileControllerAbstract> CFbSendRecGiftsSceneAbstract::CreateProfileController()
{
    std::cout << "CFbSendRecGiftsSceneAbstract::CreateProfileController \n";
    return FromHook(s_fpCreateProfileController);
}

CProfileMenuLayerAbstract* CFbSendRecGiftsSceneAbstract::CreateProfileMenuLayer()
{
    return FromHook(s_fpCreateProfileMenuLayer);
}

CCommonMenuLayerAbstract* CFbSendRecGiftsSceneAbstract::CreateCommonMenuLayer()
{
    return FromHook(s_fpCreateCommonMenuLayer);
}

// Init adds the result to the scene, so an override should return a layer that has no parent yet.
CFbSendRecGiftsLayerAbstract* CFbSendRecGiftsSceneAbstract::CreateFbSendRecGiftsLayer()
{
    return FromHook(s_fpCreateFbSendRecGiftsLayer);
}

}} // namespace QVTemplate::ui
