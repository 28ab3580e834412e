/*
 * Shows a loading screen that advertises a campaign and then leads to the main menu scene. Init
 * chooses the layout by campaign id and fills in the bound nodes. ShowLoadingBar and
 * ShowLoadingDone swap two layers, and the next button on the screen then calls GoToNextBtnTo; a
 * layout without a bar layer moves on by itself as soon as loading is done. GoToNextBtnTo prepares
 * the new scene through its lobby controller before the director switches to it.
 */
#include "QVTemplate/ui/CXSLoadingAbstract.h"

#include <cstring>

#include "QVApp/XSEngine/XSEngineWrap.h"
#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/controller/CLobbyControllerAbstract.h"
#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/ui/CMainMenuSceneAbstract.h"
#include "QVTemplate/ui/base/Autoreleased.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/base/menu/CHitZone.h"
#include "QVTemplate/ui/base/picture/CUrlSprite.h"
#include "QVTemplate/ui/popup/CXSPopupAbstract.h"
#include "QVTemplate/ui/popup/MenuTagHandler.h"
#include "app/Config.h"
#include "engine/base/Director.h"

namespace QVTemplate { namespace ui {

namespace {
const int kButtonSound = 2;
}

std::string CXSLoadingAbstract::s_strCCBPath = "ccb/XSLoading.ccbi";

CXSLoadingAbstract* CXSLoadingAbstract::MakeLayer(const XSECampaign& campaign, ELoadingNextBtnTo next)
{
    CXSLoadingAbstract* layer = new CXSLoadingAbstract();
    return AutoreleasedIf(layer, layer->Init(campaign, next));
}

CLoadingLayer* CreateXSLoading(XSECampaign campaign, ELoadingNextBtnTo next)
{
    return CXSLoadingAbstract::MakeLayer(campaign, next);
}

CXSLoadingAbstract::CXSLoadingAbstract()
    : m_eNextBtnTo(eLOADING_NEXT_BTN_TO_NONE),
      m_pDescLabel(nullptr),
      m_pTitleLabel(nullptr),
      m_pIconSprite(nullptr),
      m_pIconZone(nullptr),
      m_pLoadingBarLayer(nullptr),
      m_pLoadingDoneLayer(nullptr)
{
}

CXSLoadingAbstract::~CXSLoadingAbstract()
{
    QV_RELEASE_MEMBER(m_pDescLabel);
    QV_RELEASE_MEMBER(m_pTitleLabel);
    QV_RELEASE_MEMBER(m_pIconSprite);
    QV_RELEASE_MEMBER(m_pIconZone);
    QV_RELEASE_MEMBER(m_pLoadingBarLayer);
    QV_RELEASE_MEMBER(m_pLoadingDoneLayer);
}

bool CXSLoadingAbstract::Init(const XSECampaign& campaign, ELoadingNextBtnTo next)
{
    // Stored before the early return, because the plain layout also needs the target when
    // GoToNextBtnTo runs.
    m_campaign = campaign;
    m_eNextBtnTo = next;
    // Id 0 stands for no campaign: the base class's layout is used and none of the campaign nodes
    // are filled.
    if (campaign.camId == 0)
        return CLoadingLayer::Init(CLoadingLayer::s_strCCBPath);
    if (!CLoadingLayer::Init(s_strCCBPath))
        return false;
    // The nodes are bound while the base Init loads the layout, so this cannot move above it. The
    // icon zone reports to the same method as the menu buttons.
    if (m_pIconZone)
        m_pIconZone->AddTarget(this, engine::controlHandler(this, &CXSLoadingAbstract::OnButtonPressed));
    if (m_pDescLabel)
        m_pDescLabel->setString(campaign.camName);
    if (m_pTitleLabel)
        m_pTitleLabel->setString(Config::s_strProjectName);
    const std::string url = CXSPopupAbstract::PictureUrl(campaign.tappImg);
    // With an empty address the sprite keeps the picture the layout gave it.
    if (!url.empty() && m_pIconSprite)
        m_pIconSprite->LoadUrlImage(url);
    ShowLoadingBar();
    return true;
}

void CXSLoadingAbstract::onEnter()
{
    CLoadingLayer::onEnter();
    // Next frame: the buttons take the overlay's touch priority.
    scheduleOnce(&CXSLoadingAbstract::ResetPriorities, 0);
}

void CXSLoadingAbstract::ResetPriorities(float dt) { resetChildrenTouchPriority(dt); }

void CXSLoadingAbstract::ShowLoadingBar()
{
    // Without a bar layer nothing is switched, so the done layer also keeps its state.
    if (!m_pLoadingBarLayer)
        return;
    m_pLoadingBarLayer->setVisible(true);
    if (m_pLoadingDoneLayer)
        m_pLoadingDoneLayer->setVisible(false);
}

void CXSLoadingAbstract::ShowLoadingDone()
{
    // Such a layout has no loading and done states to swap, so the scene changes at once instead
    // of waiting for a tap.
    if (!m_pLoadingBarLayer)
    {
        GoToNextBtnTo();
        return;
    }
    m_pLoadingBarLayer->setVisible(false);
    if (m_pLoadingDoneLayer)
        m_pLoadingDoneLayer->setVisible(true);
}

void CXSLoadingAbstract::GoToNextBtnTo()
{
    engine::Scene* next = CMainMenuSceneAbstract::scene();
    // If the menu scene cannot be built, the loading screen simply stays.
    if (!next)
        return;
    // scene() returns the engine's base type. If the cast fails, lobby stays null and the new
    // scene is still shown, only without a game mode being chosen.
    auto* menu = dynamic_cast<CMainMenuSceneAbstract*>(next);
    Poco::AutoPtr<controller::CLobbyControllerAbstract> lobby =
        menu ? menu->GetLobbyController() : Poco::AutoPtr<controller::CLobbyControllerAbstract>();
    if (!lobby.isNull())
    {
        // The press is simulated on the new scene's controller before that scene is shown. For
        // example, mode 1 calls OnGameModeBtnPressed once and then falls out to replaceScene.
        switch (m_eNextBtnTo)
        {
        case eLOADING_NEXT_BTN_TO_GAME_MODE_1:
        case eLOADING_NEXT_BTN_TO_GAME_MODE_3:
        case eLOADING_NEXT_BTN_TO_GAME_MODE_4:
            lobby->OnGameModeBtnPressed(m_eNextBtnTo);
            break;
        case eLOADING_NEXT_BTN_TO_GAME_MODE_2:
            // Straight from a table: the sit-and-go list opens without its rules.
            lobby->SetIsBackFromInGame(true);
            lobby->OnGameModeBtnPressed(m_eNextBtnTo);
            break;
        // Other targets, eLOADING_NEXT_BTN_TO_NONE among them, end at the main menu as it was
        // built.
        default:
            break;
        }
    }
    // The new scene is only under deferred release, so it has to be handed to the director here,
    // before that release takes effect.
    engine::Director::getInstance()->replaceScene(next);
}

void CXSLoadingAbstract::OnButtonPressed(engine::Object* sender, unsigned int)
{
    auto* node = dynamic_cast<engine::Node*>(sender);
    // A sender that is not a node counts as tag 0.
    const int tag = node ? node->getTag() : 0;
    Poco::AutoPtr<manager::CCore> core = manager::CCore::GetInstance();
    // The tag alone tells the senders apart, so the tags set in the layout must agree with
    // kIconTag and kNextTag; a tap with another tag is ignored.
    if (tag == kIconTag)
    {
        core->PlaySound(kButtonSound, false);
        // Without an engine the tap only plays the sound.
        if (Poco::SharedPtr<XSEngineWrap> engine = core->GetXSEngine())
            engine->clickCampaign(m_campaign.link);
    }
    else if (tag == kNextTag)
    {
        QV_LOG_DEBUG("Next Btn Tapped. Go to: %d", static_cast<int>(m_eNextBtnTo));
        core->PlaySound(kButtonSound, false);
        GoToNextBtnTo();
    }
}

engine::MenuHandler CXSLoadingAbstract::onResolveMenuItemSelector(engine::Object* target, const char* name)
{
    // OnButtonPressed has the parameters of a control handler, so MenuTagHandler adapts it for
    // menu items.
    if (target == this && std::strcmp(name, "OnButtonPressed") == 0)
        return MenuTagHandler<CXSLoadingAbstract>(this, &CXSLoadingAbstract::OnButtonPressed);
    return CLoadingLayer::onResolveMenuItemSelector(target, name);
}

bool CXSLoadingAbstract::onAssignMember(engine::Object* target, const char* name, engine::Node* node)
{
    // The quoted names must match those in the layout file, and each node must have the type given
    // here. Names not listed go on to the base class, which binds its own.
    ENGINE_BIND_MEMBER(target, name, node, "DescLabel", CLabel, m_pDescLabel);
    ENGINE_BIND_MEMBER(target, name, node, "TitleLabel", CLabel, m_pTitleLabel);
    ENGINE_BIND_MEMBER(target, name, node, "IconSprite", CUrlSprite, m_pIconSprite);
    ENGINE_BIND_MEMBER(target, name, node, "IconZone", CHitZone, m_pIconZone);
    ENGINE_BIND_MEMBER(target, name, node, "LoadingBarLayer", engine::Layer, m_pLoadingBarLayer);
    ENGINE_BIND_MEMBER(target, name, node, "LoadingDoneLayer", engine::Layer, m_pLoadingDoneLayer);
    return CLoadingLayer::onAssignMember(target, name, node);
}

}} // namespace QVTemplate::ui
