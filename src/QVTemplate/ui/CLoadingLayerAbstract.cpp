/*
 * Shows the start-up screen in its two states and links it to the start-up controller. Init loads
 * the layout and shows the waiting content; entering the stage then calls EnterGame on the
 * controller. ShowLoginContent later swaps in the log-in choice, and presses go back to the same
 * controller. The controller is not stored here but fetched from the running scene when needed, so
 * the layer starts nothing and passes no press on while another type of scene is running.
 */
#include "QVTemplate/ui/CLoadingLayerAbstract.h"

#include <cstring>

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/controller/startup/CStartupControllerAbstract.h"
#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/ui/CLoadingSceneAbstract.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/base/menu/CMenuItemImage.h"
#include "QVTemplate/ui/popup/MenuTagHandler.h"
#include "QVTemplate/utils/CStringUtil.h"
#include "engine/base/Director.h"

namespace QVTemplate { namespace ui {

namespace {

const int kButtonSound = 2;
const int kStartupMusic = 1;

// Lets callers switch nodes that the layout may not have supplied; a null node is skipped.
void Show(engine::Node* node, bool visible)
{
    if (node)
        node->setVisible(visible);
}

} // namespace

std::string CLoadingLayerAbstract::s_strCCBPath = "ccb/StartupLayer.ccbi";

// The scene's default layer hook points to this function, so its signature must fit that pointer
// type.
CLoadingLayerAbstract* CreateLoadingLayer() { return CBaseLayer::MakeLayer<CLoadingLayerAbstract>(); }

CLoadingLayerAbstract::CLoadingLayerAbstract()
    : m_pLoadingContentLayer(nullptr),
      m_pLoginContentLayer(nullptr),
      m_pFreeChipsLabel(nullptr),
      m_pFbLoginBtn(nullptr),
      m_pFbLinkBtn(nullptr),
      m_pViewEventListener(nullptr)
{
}

CLoadingLayerAbstract::~CLoadingLayerAbstract()
{
    QV_RELEASE_MEMBER(m_pLoadingContentLayer);
    QV_RELEASE_MEMBER(m_pLoginContentLayer);
    QV_RELEASE_MEMBER(m_pFreeChipsLabel);
    QV_RELEASE_MEMBER(m_pFbLoginBtn);
    QV_RELEASE_MEMBER(m_pFbLinkBtn);
}

bool CLoadingLayerAbstract::Init()
{
    if (!CBaseLayer::Init())
        return false;
    // A layout that cannot be read leaves the members empty; the start-up still runs.
    AddCCBNode(s_strCCBPath);
    // Sets the first state explicitly, whatever visibility the two content layers have in the
    // layout.
    ShowLoadingContent();
    return true;
}

void CLoadingLayerAbstract::ShowLoadingContent()
{
    Show(m_pLoadingContentLayer, true);
    Show(m_pLoginContentLayer, false);
}

void CLoadingLayerAbstract::ShowLoginContent(bool isNew, long long incentive)
{
    Show(m_pLoadingContentLayer, false);
    // With an incentive of zero or less the label is not touched and keeps the text it had.
    if (incentive > 0)
    {
        QV_LOG_DEBUG("[CLoadingLayerAbstract::ShowLoginContent] LoginIncentive: %lld", incentive);
        if (m_pFreeChipsLabel)
            m_pFreeChipsLabel->setString(utils::CStringUtil::FormatNumber(incentive, utils::eFORMAT_NUMBER_FULL, 1, 10, 1000));
    }
    if (isNew)
        QV_LOG(::QVFramework::IQVLogger::LOG_LEVEL_TRACE, "[CLoadingLayerAbstract::ShowLoginContent] Act is New.");
    else
        QV_LOG(::QVFramework::IQVLogger::LOG_LEVEL_TRACE, "[CLoadingLayerAbstract::ShowLoginContent] Act is Old.");
    // The two buttons are opposites, so one flag decides both: true shows the log-in button, false
    // the link button. They are set before their parent layer is shown.
    Show(m_pFbLoginBtn, isNew);
    Show(m_pFbLinkBtn, !isNew);
    Show(m_pLoginContentLayer, true);
}

void CLoadingLayerAbstract::OnButtonPressed(engine::Object* sender, unsigned int tag)
{
    manager::CCore::GetInstance()->PlaySound(kButtonSound, false);
    // The cast also gives null when no scene is running, so one test covers both cases. The sound
    // has been requested by then in either case.
    auto* scene = dynamic_cast<CLoadingSceneAbstract*>(engine::Director::getInstance()->getRunningScene());
    if (!scene)
        return;
    // The smart pointer holds its own reference, so the controller outlives the call even if the
    // press makes the scene go away.
    Poco::AutoPtr<controller::CStartupControllerAbstract> controller = scene->GetStartupController();
    if (controller)
        controller->OnButtonPressed(sender, tag);
}

// Runs whenever the layer enters the stage, so entering again calls EnterGame again. The music is
// requested even if no controller was found.
void CLoadingLayerAbstract::onEnter()
{
    CBaseLayer::onEnter();
    auto* scene = dynamic_cast<CLoadingSceneAbstract*>(engine::Director::getInstance()->getRunningScene());
    if (scene)
    {
        Poco::AutoPtr<controller::CStartupControllerAbstract> controller = scene->GetStartupController();
        if (controller)
            controller->EnterGame();
    }
    manager::CCore::GetInstance()->PlayBgMusic(kStartupMusic);
}

// Answers the layout's callback name only when this layer is the target; other requests go to the
// base class.
engine::MenuHandler CLoadingLayerAbstract::onResolveMenuItemSelector(engine::Object* target, const char* name)
{
    if (target == this && std::strcmp(name, "OnButtonPressed") == 0)
        return MenuTagHandler<CLoadingLayerAbstract>(this, &CLoadingLayerAbstract::OnButtonPressed);
    return CBaseLayer::onResolveMenuItemSelector(target, name);
}

bool CLoadingLayerAbstract::onAssignMember(engine::Object* target, const char* name, engine::Node* node)
{
    ENGINE_BIND_MEMBER(target, name, node, "LoadingContentLayer", engine::Layer, m_pLoadingContentLayer);
    ENGINE_BIND_MEMBER(target, name, node, "LoginContentLayer", engine::Layer, m_pLoginContentLayer);
    ENGINE_BIND_MEMBER(target, name, node, "FreeChipsLabel", CLabel, m_pFreeChipsLabel);
    ENGINE_BIND_MEMBER(target, name, node, "FbLoginBtn", CMenuItemImage, m_pFbLoginBtn);
    ENGINE_BIND_MEMBER(target, name, node, "FbLinkBtn", CMenuItemImage, m_pFbLinkBtn);
    return CBaseLayer::onAssignMember(target, name, node);
}

}} // namespace QVTemplate::ui
