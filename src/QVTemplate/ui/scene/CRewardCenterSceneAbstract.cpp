/*
 * Stacks the profile bar, the reward center page and the common menu into one scene, and holds the
 * bar's controller. Init makes the parts through virtual Create methods, so a part can be replaced
 * by overriding its method or, for the three layers, by setting a static hook. A layer that comes
 * back null is left out and the scene still opens. Later user changes arrive through
 * UpdateUserInfo, which refreshes the page and the bar.
 */
#include "QVTemplate/ui/scene/CRewardCenterSceneAbstract.h"

#include "QVTemplate/ui/CCommonMenuLayerAbstract.h"
#include "QVTemplate/ui/lobby/CProfileMenuLayerAbstract.h"
#include "QVTemplate/ui/scene/CRewardCenterLayerAbstract.h"
#include "QVTemplate/ui/scene/SceneParts.h"

namespace QVTemplate
{
namespace ui
{

CRewardCenterSceneAbstract::FpCreateProfileMenuLayer CRewardCenterSceneAbstract::s_fpCreateProfileMenuLayer =
    &ui::CreateProfileMenuLayer;
CRewardCenterSceneAbstract::FpCreateCommonMenuLayer CRewardCenterSceneAbstract::s_fpCreateCommonMenuLayer =
    &ui::CreateCommonMenuLayer;
CRewardCenterSceneAbstract::FpCreateRewardCenterLayer CRewardCenterSceneAbstract::s_fpCreateRewardCenterLayer =
    &ui::CreateRewardCenterLayer;

engine::Scene* CRewardCenterSceneAbstract::scene() { return MakeScene<CRewardCenterSceneAbstract>(); }

CRewardCenterSceneAbstract::CRewardCenterSceneAbstract() : m_pRewardCenterLayer(nullptr), m_pCommonMenuLayer(nullptr) {}

CRewardCenterSceneAbstract::~CRewardCenterSceneAbstract()
{
    // Also runs after a failed Init, when the controller is still null, which the helper accepts.
    DetachProfileBar(m_spProfileController);
}

Poco::AutoPtr<controller::CProfileControllerAbstract> CRewardCenterSceneAbstract::CreateProfileController()
{
    // The controller has no hook here; a subclass overrides this method to supply another.
    return Poco::AutoPtr<controller::CProfileControllerAbstract>(new controller::CProfileControllerAbstract());
}

CProfileMenuLayerAbstract* CRewardCenterSceneAbstract::CreateProfileMenuLayer()
{
    return FromHook(s_fpCreateProfileMenuLayer);
}

CCommonMenuLayerAbstract* CRewardCenterSceneAbstract::CreateCommonMenuLayer()
{
    return FromHook(s_fpCreateCommonMenuLayer);
}

CRewardCenterLayerAbstract* CRewardCenterSceneAbstract::CreateRewardCenterLayer()
{
    return FromHook(s_fpCreateRewardCenterLayer);
}

bool CRewardCenterSceneAbstract::Init()
{
    if (!CBaseScene::Init())
        return false;
    CProfileMenuLayerAbstract* bar = CreateProfileMenuLayer();
    if (bar)
        addChild(bar);
    // A null bar may be passed on; the returned controller is kept for the later refresh and
    // detach.
    m_spProfileController = AttachProfileBar(CreateProfileController(), bar);
    m_pRewardCenterLayer = CreateRewardCenterLayer();
    if (m_pRewardCenterLayer)
        addChild(m_pRewardCenterLayer);
    m_pCommonMenuLayer = CreateCommonMenuLayer();
    if (m_pCommonMenuLayer)
        addChild(m_pCommonMenuLayer);
    return true;
}

void CRewardCenterSceneAbstract::UpdateUserInfo()
{
    // The page shows the user's tickets, so it is refreshed along with the bar.
    if (m_pRewardCenterLayer)
        m_pRewardCenterLayer->UpdateData();
    RefreshProfileBar(m_spProfileController);
}

} // namespace ui
} // namespace QVTemplate
