/*
 * Builds the main menu scene and stands between its controllers and its layers. Init reads the
 * layout, or creates the parts through the replaceable hooks when there is none, and then creates
 * the profile, lobby and society controllers. The scene registers itself as view handler with the
 * lobby and society controllers, and the refresh methods pass data on to the page concerned.
 * ChangeToMainMenuLayer and ChangeToLobbyLayer swap the content layer's child between the page
 * container and the room selection, which both stay alive while detached. The destructor must
 * unregister the scene, since the controllers hold it by raw pointer.
 */
#include "QVTemplate/ui/CMainMenuSceneAbstract.h"

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/controller/CLobbyControllerAbstract.h"
#include "QVTemplate/controller/CProfileControllerAbstract.h"
#include "QVTemplate/controller/CSocietyControllerAbstract.h"
#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/manager/CRetryClaimRewardManager.h"
#include "QVTemplate/ui/CCommonMenuLayerAbstract.h"
#include "QVTemplate/ui/CMainMenuCointainerLayerAbstract.h"
#include "QVTemplate/ui/CMainMenuLayerAbstract.h"
#include "QVTemplate/ui/base/Autoreleased.h"
#include "QVTemplate/ui/base/layer/CBaseLayer.h"
#include "QVTemplate/ui/chat/CCommonChatFooterLayerAbstract.h"
#include "QVTemplate/ui/lobby/COnlinePlayerLayerAbstract.h"
#include "QVTemplate/ui/lobby/CProfileMenuLayerAbstract.h"
#include "QVTemplate/ui/lobby/CRoomSelectLayerAbstract.h"
#include "QVTemplate/ui/scene/CRewardCenterSceneAbstract.h"
#include "QVTemplate/ui/scene/SceneParts.h"
#include "engine/base/Director.h"
#include "engine/layout/LayoutReader.h"
#include "engine/nodes/Layer.h"

#include <iostream>

namespace QVTemplate
{
namespace ui
{

namespace
{
const int kButtonSound = 2;
} // namespace

const char* const CMainMenuSceneAbstract::kCCBPath = "ccb/MainMenuScene.ccbi";

// The hooks decide which classes the scene is made of. They are read while a scene is built or
// first needs a part, so a replacement has to be set before scene() is called.
CMainMenuSceneAbstract::FpCreateMainMenuScene CMainMenuSceneAbstract::s_fpCreateMainMenuScene =
    &CMainMenuSceneAbstract::MakeLayer;
CMainMenuSceneAbstract::FpCreateLobbyController CMainMenuSceneAbstract::s_fpCreateLobbyController =
    &controller::CreateLobbyController;
CMainMenuSceneAbstract::FpCreateProfileController CMainMenuSceneAbstract::s_fpCreateProfileController =
    &controller::CreateProfileController;
CMainMenuSceneAbstract::FpCreateSocietyController CMainMenuSceneAbstract::s_fpCreateSocietyController =
    &controller::CreateSocietyController;
CMainMenuSceneAbstract::FpCreateMainMenuCointainerLayer
    CMainMenuSceneAbstract::s_fpCreateMainMenuCointainerLayer = &ui::CreateMainMenuCointainerLayer;
CMainMenuSceneAbstract::FpCreateRoomSelectLayer CMainMenuSceneAbstract::s_fpCreateRoomSelectLayer =
    &ui::CreateRoomSelectLayer;
CMainMenuSceneAbstract::FpCreateCommonChatFooterLayer
    CMainMenuSceneAbstract::s_fpCreateCommonChatFooterLayer = &ui::CreateChatFooterLayer;
CMainMenuSceneAbstract::FpCreateProfileMenuLayer CMainMenuSceneAbstract::s_fpCreateProfileMenuLayer =
    &ui::CreateProfileMenuLayer;
CMainMenuSceneAbstract::FpCreateCommonMenuLayer CMainMenuSceneAbstract::s_fpCreateCommonMenuLayer =
    &ui::CreateCommonMenuLayer;

// Init is called here and not by the hook, so a hook should return a new scene that is not yet
// initialised. The result is null when the hook gives none, and callers have to allow for that.
engine::Scene* CMainMenuSceneAbstract::scene()
{
    CMainMenuSceneAbstract* scene = s_fpCreateMainMenuScene();
    if (!scene)
        return nullptr;
    return AutoreleasedIf(scene, scene->Init());
}

// Constructs without initialising; scene() does the rest and takes charge of the new reference.
CMainMenuSceneAbstract* CMainMenuSceneAbstract::MakeLayer()
{
    return new CMainMenuSceneAbstract();
}

engine::Scene* CreateMainMenuScene()
{
    return CMainMenuSceneAbstract::scene();
}

CMainMenuSceneAbstract::CMainMenuSceneAbstract()
    : m_pContentLayer(nullptr), m_pProfileMenuLayer(nullptr), m_pContainer(nullptr),
      m_pRoomSelectLayer(nullptr), m_pCommonMenuLayer(nullptr), m_pChatFooterLayer(nullptr)
{
}

// Order matters: the controllers let go of the scene and the profile bar first, and the layers are
// released afterwards, so no controller is left pointing at a layer that is already gone.
CMainMenuSceneAbstract::~CMainMenuSceneAbstract()
{
    // The controllers may outlive the scene (a reply still held elsewhere).
    if (!m_spLobbyController.isNull())
        m_spLobbyController->SetViewHandler(nullptr);
    if (!m_spSocietyController.isNull())
        m_spSocietyController->SetSocietyViewHandler(nullptr);
    DetachProfileBar(m_spProfileController);
    // These give back the member references taken in Adopt and in the two Change methods; the
    // references held by parent nodes are separate.
    QV_RELEASE_MEMBER(m_pContentLayer);
    QV_RELEASE_MEMBER(m_pProfileMenuLayer);
    QV_RELEASE_MEMBER(m_pContainer);
    QV_RELEASE_MEMBER(m_pRoomSelectLayer);
    QV_RELEASE_MEMBER(m_pCommonMenuLayer);
    QV_RELEASE_MEMBER(m_pChatFooterLayer);
}

// Stores a layer in a member and makes it a child of the scene, so the member and the parent each
// hold a reference. A null layer changes nothing.
template <class T> void CMainMenuSceneAbstract::Adopt(T*& member, T* layer)
{
    if (!layer)
        return;
    // Retain comes before the release of the old value: if the same layer is passed again with a
    // count of 1, it goes to 2 and back to 1 instead of being destroyed.
    layer->retain();
    QV_RELEASE_MEMBER(member);
    member = layer;
    addChild(layer);
}

// Runs in two modes. With a layout, the parts come from onAssignMember; without one, they are
// created here one by one. A missing layout is therefore not an error, and only a failing base
// class makes Init return false.
bool CMainMenuSceneAbstract::Init()
{
    if (!CBaseScene::Init())
        return false;

    engine::LayoutReader* reader = new engine::LayoutReader();
    // Passing this as the owner is what lets the reader call onAssignMember, so the members may be
    // bound once read returns.
    engine::Node* root = reader->read(kCCBPath, this);
    if (!root)
        QV_LOG_DEBUG("CMainMenuSceneAbstract::Init: no layout, building the parts: %s",
                     reader->getError().c_str());
    // Released only after getError has been read, because the message belongs to the reader.
    reader->release();
    if (root)
        addChild(root);

    // The profile layer has to exist before the controller is attached to it on the next step.
    if (!root)
        Adopt(m_pProfileMenuLayer, CreateProfileMenuLayer());
    m_spProfileController = AttachProfileBar(CreateProfileController(), m_pProfileMenuLayer);

    if (!root)
    {
        // Needed before ChangeToMainMenuLayer, which returns early when there is no content layer.
        engine::Layer* content = engine::Layer::create();
        Adopt(m_pContentLayer, content);
    }

    // Set up ahead of the pages, and before ChangeToLobbyLayer could hand the controller to the
    // room selection as its listener. The hook may give none, so each use in this class checks for
    // null.
    m_spLobbyController = CreateLobbyController();
    if (!m_spLobbyController.isNull())
        m_spLobbyController->SetViewHandler(this);

    // Puts the page container into the content layer. It is the same method that later brings the
    // player back, so its button sound plays during the build as well.
    ChangeToMainMenuLayer();

    if (!root)
    {
        // Added after the content layer, which makes the menu bar and the chat footer later
        // children of the scene.
        Adopt(m_pCommonMenuLayer, CreateCommonMenuLayer());
        Adopt(m_pChatFooterLayer, CreateChatFooterLayer());
    }
    // The scene opens on the main menu page, so there is nowhere for the home button to lead yet.
    if (m_pCommonMenuLayer)
        m_pCommonMenuLayer->SetHomeBtnEnabled(false);
    // Called once the container has been set up: a bonus refresh that arrived earlier would find
    // no page and be dropped by RefreshMhourTimer.
    if (!m_spLobbyController.isNull())
        m_spLobbyController->CheckTimeLimitBonus();

    m_spSocietyController = CreateSocietyController();
    if (!m_spSocietyController.isNull())
        m_spSocietyController->SetSocietyViewHandler(this);

    // Every build of the lobby retries the table rewards still waiting to be claimed.
    manager::CCore::GetInstance()->GetRetryClaimRewardManager()->StartRetryProcess(nullptr);
    return true;
}

// Init has finished by the time the scene is entered, so the controller is normally there. The
// local AutoPtr holds its own reference and keeps the controller alive for the whole call.
void CMainMenuSceneAbstract::onEnter()
{
    CBaseScene::onEnter();
    Poco::AutoPtr<controller::CLobbyControllerAbstract> lobby = GetLobbyController();
    if (!lobby.isNull())
        lobby->OnLayerEnter();
}

void CMainMenuSceneAbstract::UpdateUserInfo()
{
    RefreshProfileBar(m_spProfileController);
}

// Returns an AutoPtr by value, so the caller shares ownership and may keep the controller longer
// than the scene lives. It is null when the hook created none; the other controller getters work
// the same way.
Poco::AutoPtr<controller::CLobbyControllerAbstract> CMainMenuSceneAbstract::GetLobbyController() const
{
    return m_spLobbyController;
}

Poco::AutoPtr<controller::CLobbyControllerAbstract> CMainMenuSceneAbstract::GetLobbyController()
{
    return m_spLobbyController;
}

Poco::AutoPtr<controller::CProfileControllerAbstract> CMainMenuSceneAbstract::GetProfileController() const
{
    return m_spProfileController;
}

Poco::AutoPtr<controller::CProfileControllerAbstract> CMainMenuSceneAbstract::GetProfileController()
{
    return m_spProfileController;
}

Poco::AutoPtr<controller::CSocietyControllerAbstract> CMainMenuSceneAbstract::GetSocietyController() const
{
    return m_spSocietyController;
}

Poco::AutoPtr<controller::CSocietyControllerAbstract> CMainMenuSceneAbstract::GetSocietyController()
{
    return m_spSocietyController;
}

void CMainMenuSceneAbstract::OnUpdated()
{
    QV_LOG_DEBUG("OnUpdated");
}

// Shows the page container again, creating it on first use. Without a content layer only the sound
// and the footer change.
void CMainMenuSceneAbstract::ChangeToMainMenuLayer()
{
    manager::CCore::GetInstance()->PlaySound(kButtonSound, false);
    if (m_pChatFooterLayer)
        m_pChatFooterLayer->setVisible(true);
    if (!m_pContentLayer)
        return;
    // Without clean-up: the detached layer keeps its actions and timers and is shown again.
    m_pContentLayer->removeAllChildrenWithCleanup(false);
    // Created once and then reused, so the pages keep their state across visits. If the hook gives
    // none, the next call tries again.
    if (!m_pContainer)
    {
        m_pContainer = CreateMainMenuCointainerLayer();
        // The extra reference keeps the container alive when ChangeToLobbyLayer removes it from
        // the content layer; the destructor gives it back.
        if (m_pContainer)
            m_pContainer->retain();
    }
    if (m_pContainer)
        m_pContentLayer->addChild(m_pContainer);
}

// Replaces the page container with the room selection for the given mode and hides the chat
// footer. The room layer is made on the first visit and only told the new mode on later ones.
void CMainMenuSceneAbstract::ChangeToLobbyLayer(int mode)
{
    if (m_pChatFooterLayer)
        m_pChatFooterLayer->setVisible(false);
    // Has to happen before addChild below: on a second call in a row the room layer is still a
    // child here and must be detached before it is added again.
    if (m_pContentLayer)
        m_pContentLayer->removeAllChildrenWithCleanup(false);
    if (m_pRoomSelectLayer)
    {
        m_pRoomSelectLayer->SetGameMode(mode);
    }
    else
    {
        m_pRoomSelectLayer = CreateRoomSelectLayer(mode);
        if (m_pRoomSelectLayer)
        {
            m_pRoomSelectLayer->retain();
            // The listener is a plain pointer, kept valid by the scene's own reference to the
            // controller.
            m_pRoomSelectLayer->SetStardardViewEventListener(m_spLobbyController.get());
        }
    }
    if (m_pRoomSelectLayer && m_pContentLayer)
        m_pContentLayer->addChild(m_pRoomSelectLayer);
    // Every mode but 2 asks for the Facebook connect popup, so mode 1 triggers it and mode 2 does
    // not.
    if (mode != 2 && !m_spLobbyController.isNull())
        m_spLobbyController->PopFacebookConnect();
}

void CMainMenuSceneAbstract::ChangeToRewardCenterScene()
{
    // If the reward center cannot be built, scene() gives null and the player stays in the main
    // menu.
    if (engine::Scene* next = CRewardCenterSceneAbstract::scene())
        engine::Director::getInstance()->replaceScene(next);
}

// Passes the list to the online players page. Without a container or page the list is dropped, not
// stored for later.
void CMainMenuSceneAbstract::RefreshUserList(Poco::SharedPtr<std::vector<storage::CSociety>> users)
{
    if (m_pContainer && m_pContainer->GetOnlinePlayerLayer())
        m_pContainer->GetOnlinePlayerLayer()->RefreshUserList(users);
}

// Also works while the room selection is shown: the container is detached but still held, so its
// page is up to date when the player returns.
void CMainMenuSceneAbstract::RefreshMhourTimer(Poco::SharedPtr<storage::CUserMhourBonus> bonus,
                                               long serverTime)
{
    if (m_pContainer && m_pContainer->GetMainMenuLayer())
        m_pContainer->GetMainMenuLayer()->RefreshMhourTimer(bonus, serverTime);
}

void CMainMenuSceneAbstract::RefreshShopPromotion(CPromoInfoListPtr promotions, long clientTsDelay)
{
    std::cout << "CMainMenuSceneAbstract::RefreshShopPromotion " << std::endl;
    if (m_pContainer && m_pContainer->GetMainMenuLayer())
        m_pContainer->GetMainMenuLayer()->RefreshShopPromotion(promotions, clientTsDelay);
    // Runs whether or not the page exists, so a promotion update also brings the profile bar up to
    // date.
    RefreshProfileBar(m_spProfileController);
}

void CMainMenuSceneAbstract::RefreshUserFriendCnt()
{
    if (!m_pCommonMenuLayer)
        return;
    m_pCommonMenuLayer->RefreshUserFriendRequestCnt();
    m_pCommonMenuLayer->RefreshUserFriendOnlineCnt();
}

// The room layer exists only after the first ChangeToLobbyLayer; until then there is no list to
// refresh and the call does nothing.
void CMainMenuSceneAbstract::RefreshRoomList()
{
    if (m_pRoomSelectLayer)
        m_pRoomSelectLayer->RefreshRoomList(0);
}

// Lets a layer report a slide without knowing the controller. Without a controller the flag is
// dropped.
void CMainMenuSceneAbstract::SetLobbyControllerSliding(const bool& sliding)
{
    if (!m_spLobbyController.isNull())
        m_spLobbyController->SetIsSliding(sliding);
}

// Fills the members while Init reads the layout. A part the layout does not name stays null,
// because Init creates parts only when there is no layout; the container is the exception, as
// ChangeToMainMenuLayer makes it when missing.
bool CMainMenuSceneAbstract::onAssignMember(engine::Object* target, const char* name, engine::Node* node)
{
    ENGINE_BIND_MEMBER(target, name, node, "ContentLayer", engine::Layer, m_pContentLayer);
    ENGINE_BIND_MEMBER(target, name, node, "ProfileMenuLayer", CProfileMenuLayerAbstract,
                       m_pProfileMenuLayer);
    ENGINE_BIND_MEMBER(target, name, node, "MainMenuContainer", CMainMenuCointainerLayerAbstract,
                       m_pContainer);
    ENGINE_BIND_MEMBER(target, name, node, "CommonMenuLayer", CCommonMenuLayerAbstract, m_pCommonMenuLayer);
    ENGINE_BIND_MEMBER(target, name, node, "CommonChatFooterLayer", CCommonChatFooterLayerAbstract,
                       m_pChatFooterLayer);
    // Tells the reader that the name was not taken; unlike the page's version, there is no base
    // class call to fall back on.
    return false;
}

Poco::AutoPtr<controller::CLobbyControllerAbstract> CMainMenuSceneAbstract::CreateLobbyController()
{
    std::cout << "CMainMenuSceneAbstract::CreateLobbyController \n";
    return FromHook(s_fpCreateLobbyController);
}

Poco::AutoPtr<controller::CProfileControllerAbstract> CMainMenuSceneAbstract::CreateProfileController()
{
    std::cout << "CMainMenuSceneAbstract::CreateProfileController \n";
    return FromHook(s_fpCreateProfileController);
}

Poco::AutoPtr<controller::CSocietyControllerAbstract> CMainMenuSceneAbstract::CreateSocietyController()
{
    std::cout << "CMainMenuSceneAbstract::CreateSocietyController \n";
    return FromHook(s_fpCreateSocietyController);
}

CMainMenuCointainerLayerAbstract* CMainMenuSceneAbstract::CreateMainMenuCointainerLayer()
{
    return FromHook(s_fpCreateMainMenuCointainerLayer);
}

// Calls its hook directly because this one takes the mode as an argument, so the hook pointer
// itself must not be null. The layer it returns may be, and ChangeToLobbyLayer checks for that.
CRoomSelectLayerAbstract* CMainMenuSceneAbstract::CreateRoomSelectLayer(int mode)
{
    return s_fpCreateRoomSelectLayer(mode);
}

CCommonChatFooterLayerAbstract* CMainMenuSceneAbstract::CreateChatFooterLayer()
{
    return FromHook(s_fpCreateCommonChatFooterLayer);
}

CProfileMenuLayerAbstract* CMainMenuSceneAbstract::CreateProfileMenuLayer()
{
    return FromHook(s_fpCreateProfileMenuLayer);
}

CCommonMenuLayerAbstract* CMainMenuSceneAbstract::CreateCommonMenuLayer()
{
    return FromHook(s_fpCreateCommonMenuLayer);
}

} // namespace ui
} // namespace QVTemplate
