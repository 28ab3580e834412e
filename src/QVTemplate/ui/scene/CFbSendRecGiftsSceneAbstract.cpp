#include "QVTemplate/ui/scene/CFbSendRecGiftsSceneAbstract.h"

#include <iostream>

#include "QVTemplate/controller/CProfileControllerAbstract.h"
#include "QVTemplate/controller/gift/CFbSendRecGiftsControllerAbstract.h"
#include "QVTemplate/ui/CCommonMenuLayerAbstract.h"
#include "QVTemplate/ui/gift/CFbSendRecGiftsLayerAbstract.h"
#include "QVTemplate/ui/lobby/CProfileMenuLayerAbstract.h"

namespace QVTemplate { namespace ui {

namespace {
// The profile bar sits on the design area's top edge.
const float kDesignHeight = 960.0f;
} // namespace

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

CFbSendRecGiftsSceneAbstract::CFbSendRecGiftsSceneAbstract()
    : m_pProfileMenuLayer(nullptr), m_pFbSendRecGiftsLayer(nullptr), m_pCommonMenuLayer(nullptr)
{
}

CFbSendRecGiftsSceneAbstract::~CFbSendRecGiftsSceneAbstract()
{
    if (!m_spController.isNull())
        m_spController->SetFbSendRecGiftsViewHandler(nullptr);
}

bool CFbSendRecGiftsSceneAbstract::Init()
{
    if (!CBaseScene::Init())
        return false;
    m_spController = CreateFbSendRecGiftsController();
    if (!m_spController.isNull())
        m_spController->SetFbSendRecGiftsViewHandler(this);

    m_pProfileMenuLayer = CreateProfileMenuLayer();
    if (m_pProfileMenuLayer)
    {
        m_pProfileMenuLayer->setPosition(0, kDesignHeight - m_pProfileMenuLayer->getContentSize().height);
        addChild(m_pProfileMenuLayer);
    }

    m_pFbSendRecGiftsLayer = CreateFbSendRecGiftsLayer();
    if (m_pFbSendRecGiftsLayer)
        addChild(m_pFbSendRecGiftsLayer);

    m_spProfileController = CreateProfileController();
    if (!m_spProfileController.isNull())
    {
        m_spProfileController->RegisterProfileMenuLayer(m_pProfileMenuLayer);
        m_spProfileController->CallProfileMenuLayerUpdate();
    }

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
    if (!m_spProfileController.isNull())
        m_spProfileController->CallProfileMenuLayerUpdate();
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

void CFbSendRecGiftsSceneAbstract::RefreshFbRequestList(Poco::AutoPtr<storage::CFbRequestDataList> list)
{
    if (m_pFbSendRecGiftsLayer)
        m_pFbSendRecGiftsLayer->RefreshFbRequestList(list);
}

CCommonMenuLayerAbstract* CFbSendRecGiftsSceneAbstract::GetCommonMenuLayer() const { return m_pCommonMenuLayer; }
CCommonMenuLayerAbstract* CFbSendRecGiftsSceneAbstract::GetCommonMenuLayer() { return m_pCommonMenuLayer; }

Poco::AutoPtr<controller::CFbSendRecGiftsControllerAbstract> CFbSendRecGiftsSceneAbstract::CreateFbSendRecGiftsController()
{
    std::cout << "CFbSendRecGiftsSceneAbstract::CreateFbSendRecGiftsController \n";
    auto hook = controller::CFbSendRecGiftsControllerAbstract::s_fpCreateFbSendRecGiftsController;
    return hook ? hook() : Poco::AutoPtr<controller::CFbSendRecGiftsControllerAbstract>();
}

Poco::AutoPtr<controller::CProfileControllerAbstract> CFbSendRecGiftsSceneAbstract::CreateProfileController()
{
    std::cout << "CFbSendRecGiftsSceneAbstract::CreateProfileController \n";
    return s_fpCreateProfileController ? s_fpCreateProfileController()
                                       : Poco::AutoPtr<controller::CProfileControllerAbstract>();
}

CProfileMenuLayerAbstract* CFbSendRecGiftsSceneAbstract::CreateProfileMenuLayer()
{
    return s_fpCreateProfileMenuLayer ? s_fpCreateProfileMenuLayer() : nullptr;
}

CCommonMenuLayerAbstract* CFbSendRecGiftsSceneAbstract::CreateCommonMenuLayer()
{
    return s_fpCreateCommonMenuLayer ? s_fpCreateCommonMenuLayer() : nullptr;
}

CFbSendRecGiftsLayerAbstract* CFbSendRecGiftsSceneAbstract::CreateFbSendRecGiftsLayer()
{
    return s_fpCreateFbSendRecGiftsLayer ? s_fpCreateFbSendRecGiftsLayer() : nullptr;
}

}} // namespace QVTemplate::ui
