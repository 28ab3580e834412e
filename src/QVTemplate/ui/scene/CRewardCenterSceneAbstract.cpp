#include "QVTemplate/ui/scene/CRewardCenterSceneAbstract.h"

#include "QVTemplate/ui/CCommonMenuLayerAbstract.h"
#include "QVTemplate/ui/lobby/CProfileMenuLayerAbstract.h"
#include "QVTemplate/ui/scene/CRewardCenterLayerAbstract.h"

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
    if (!m_spProfileController.isNull())
        m_spProfileController->RegisterProfileMenuLayer(nullptr);
}

Poco::AutoPtr<controller::CProfileControllerAbstract> CRewardCenterSceneAbstract::CreateProfileController()
{
    return Poco::AutoPtr<controller::CProfileControllerAbstract>(new controller::CProfileControllerAbstract());
}

CProfileMenuLayerAbstract* CRewardCenterSceneAbstract::CreateProfileMenuLayer()
{
    return s_fpCreateProfileMenuLayer ? s_fpCreateProfileMenuLayer() : nullptr;
}

CCommonMenuLayerAbstract* CRewardCenterSceneAbstract::CreateCommonMenuLayer()
{
    return s_fpCreateCommonMenuLayer ? s_fpCreateCommonMenuLayer() : nullptr;
}

CRewardCenterLayerAbstract* CRewardCenterSceneAbstract::CreateRewardCenterLayer()
{
    return s_fpCreateRewardCenterLayer ? s_fpCreateRewardCenterLayer() : nullptr;
}

bool CRewardCenterSceneAbstract::Init()
{
    if (!CBaseScene::Init())
        return false;
    CProfileMenuLayerAbstract* bar = CreateProfileMenuLayer();
    if (bar)
        addChild(bar);
    m_spProfileController = CreateProfileController();
    if (!m_spProfileController.isNull())
    {
        m_spProfileController->RegisterProfileMenuLayer(bar);
        m_spProfileController->CallProfileMenuLayerUpdate();
    }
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
    if (m_pRewardCenterLayer)
        m_pRewardCenterLayer->UpdateData();
    if (!m_spProfileController.isNull())
        m_spProfileController->CallProfileMenuLayerUpdate();
}

} // namespace ui
} // namespace QVTemplate
