/*
 * Builds the online friends scene and spreads each new friend list to the parts that need it. Init
 * registers the scene as the view of the friend list controller, adds the layers and connects the
 * profile bar to its own controller. RefreshOnlineFriendList then updates the stored friend count,
 * the menu and the list layer, in that order. The destructor cuts both controller links.
 */
#include "QVTemplate/ui/scene/COnlineFriendSceneAbstract.h"

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/manager/CPlayerManager.h"
#include "QVTemplate/ui/CCommonMenuLayerAbstract.h"
#include "QVTemplate/ui/lobby/CProfileMenuLayerAbstract.h"
#include "QVTemplate/ui/scene/SceneParts.h"
#include "QVTemplate/ui/society/COnlineFriendListLayerAbstract.h"

namespace QVTemplate
{
namespace ui
{

COnlineFriendSceneAbstract::FpCreateProfileController
    COnlineFriendSceneAbstract::s_fpCreateProfileController = &controller::CreateProfileController;
COnlineFriendSceneAbstract::FpCreateProfileMenuLayer COnlineFriendSceneAbstract::s_fpCreateProfileMenuLayer =
    &ui::CreateProfileMenuLayer;
COnlineFriendSceneAbstract::FpCreateCommonMenuLayer COnlineFriendSceneAbstract::s_fpCreateCommonMenuLayer =
    &ui::CreateCommonMenuLayer;
COnlineFriendSceneAbstract::FpCreateOnlineFriendListLayer
    COnlineFriendSceneAbstract::s_fpCreateOnlineFriendListLayer = &ui::CreateOnlineFriendListLayer;

COnlineFriendSceneAbstract::~COnlineFriendSceneAbstract()
{
    // Other holders may keep the reference-counted controller alive after the scene is gone, so
    // its pointer back to the scene must be cleared here.
    if (!m_spController.isNull())
        m_spController->SetOnlineFriendViewHandler(nullptr);
    DetachProfileBar(m_spProfileController);
}

bool COnlineFriendSceneAbstract::Init()
{
    if (!CBaseScene::Init())
        return false;
    // The controller, like the layers below, may be null; Init still returns true and leaves that
    // part out.
    m_spController = CreateOnlineFriendListController();
    if (!m_spController.isNull())
        m_spController->SetOnlineFriendViewHandler(this);
    // Kept only in a local variable: after Init the scene reaches the bar through the profile
    // controller, not through a field.
    CProfileMenuLayerAbstract* bar = CreateProfileMenuLayer();
    if (bar)
        addChild(bar);
    m_pListLayer = CreateOnlineFriendListLayer();
    if (m_pListLayer)
        addChild(m_pListLayer);
    // The bar has to exist by now, because this call joins it to its controller; the result is
    // kept for UpdateUserInfo and the destructor.
    m_spProfileController = AttachProfileBar(CreateProfileController(), bar);
    m_pCommonMenuLayer = CreateCommonMenuLayer();
    if (m_pCommonMenuLayer)
    {
        m_pCommonMenuLayer->SetOnlineFriendBtnEnabled(false);
        addChild(m_pCommonMenuLayer);
    }
    return true;
}

void COnlineFriendSceneAbstract::UpdateUserInfo()
{
    RefreshProfileBar(m_spProfileController);
}

Poco::AutoPtr<controller::COnlineFriendListControllerAbstract>
COnlineFriendSceneAbstract::GetOnlineFriendListController() const
{
    return m_spController;
}

Poco::AutoPtr<controller::COnlineFriendListControllerAbstract>
COnlineFriendSceneAbstract::GetOnlineFriendListController()
{
    return m_spController;
}

void COnlineFriendSceneAbstract::OnUpdated()
{
    QV_LOG_DEBUG("COnlineFriendSceneAbstract::OnUpdated");
}

void COnlineFriendSceneAbstract::RefreshOnlineFriendList(storage::CPlayerValueListPtr list)
{
    // A null list counts as 0 friends and a list of 3 as 3, so a null list also resets an earlier
    // count.
    const int count = list.isNull() ? 0 : static_cast<int>(list->size());
    if (Poco::AutoPtr<manager::CPlayerManager> players = manager::CCore::GetInstance()->GetPlayerManager())
        players->SetUserFriendPlayingCnt(count);
    // RefreshUserFriendOnlineCnt is given no number, so the count has to be stored in the player
    // manager first.
    if (m_pCommonMenuLayer)
        m_pCommonMenuLayer->RefreshUserFriendOnlineCnt();
    // The list layer gets the original pointer, so it must cope with null itself.
    if (m_pListLayer)
        m_pListLayer->RefreshOnlineFriendList(list);
}

Poco::AutoPtr<controller::COnlineFriendListControllerAbstract>
COnlineFriendSceneAbstract::CreateOnlineFriendListController()
{
    // This hook belongs to the controller class, while the hooks for the other parts belong to the
    // scene.
    return FromHook(controller::COnlineFriendListControllerAbstract::s_fpCreateOnlineFriendListController);
}

Poco::AutoPtr<controller::CProfileControllerAbstract> COnlineFriendSceneAbstract::CreateProfileController()
{
    return FromHook(s_fpCreateProfileController);
}

CProfileMenuLayerAbstract* COnlineFriendSceneAbstract::CreateProfileMenuLayer()
{
    return FromHook(s_fpCreateProfileMenuLayer);
}

CCommonMenuLayerAbstract* COnlineFriendSceneAbstract::CreateCommonMenuLayer()
{
    return FromHook(s_fpCreateCommonMenuLayer);
}

// Virtual, as are the other Create methods, so a derived scene can change one part and still use
// the Init above.
COnlineFriendListLayerAbstract* COnlineFriendSceneAbstract::CreateOnlineFriendListLayer()
{
    return FromHook(s_fpCreateOnlineFriendListLayer);
}

} // namespace ui
} // namespace QVTemplate
