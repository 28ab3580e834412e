#include "QVTemplate/ui/CSocietySceneAbstract.h"

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/ui/CCommonMenuLayerAbstract.h"
#include "QVTemplate/ui/lobby/CProfileMenuLayerAbstract.h"
#include "QVTemplate/ui/society/CFriendListLayerAbstract.h"

namespace QVTemplate
{
namespace ui
{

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
    if (!m_spProfileController.isNull())
        m_spProfileController->RegisterProfileMenuLayer(nullptr);
}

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
    m_spProfileController = CreateProfileController();
    if (!m_spProfileController.isNull())
    {
        m_spProfileController->RegisterProfileMenuLayer(bar);
        m_spProfileController->CallProfileMenuLayerUpdate();
    }
    m_pCommonMenuLayer = CreateCommonMenuLayer();
    if (m_pCommonMenuLayer)
    {
        m_pCommonMenuLayer->SetFriendBtnEnabled(false);
        container->addChild(m_pCommonMenuLayer);
    }
    addChild(container);
    container->resetChildrenTouchPriority(0);
    m_spSocietyController = CreateSocietyController();
    if (!m_spSocietyController.isNull())
    {
        m_spSocietyController->SetFriendViewHandler(this);
        m_spSocietyController->GetFriendRequestList();
    }
    return true;
}

void CSocietySceneAbstract::UpdateUserInfo()
{
    if (!m_spProfileController.isNull())
        m_spProfileController->CallProfileMenuLayerUpdate();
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
    return s_fpCreateSocietyController ? s_fpCreateSocietyController()
                                       : Poco::AutoPtr<controller::CSocietyControllerAbstract>();
}

Poco::AutoPtr<controller::CProfileControllerAbstract> CSocietySceneAbstract::CreateProfileController()
{
    return s_fpCreateProfileController ? s_fpCreateProfileController()
                                       : Poco::AutoPtr<controller::CProfileControllerAbstract>();
}

CProfileMenuLayerAbstract* CSocietySceneAbstract::CreateProfileMenuLayer()
{
    return s_fpCreateProfileMenuLayer ? s_fpCreateProfileMenuLayer() : nullptr;
}

CCommonMenuLayerAbstract* CSocietySceneAbstract::CreateCommonMenuLayer()
{
    return s_fpCreateCommonMenuLayer ? s_fpCreateCommonMenuLayer() : nullptr;
}

CFriendListLayerAbstract* CSocietySceneAbstract::CreateFriendListLayer()
{
    return s_fpCreateFriendListLayer ? s_fpCreateFriendListLayer() : nullptr;
}

} // namespace ui
} // namespace QVTemplate
