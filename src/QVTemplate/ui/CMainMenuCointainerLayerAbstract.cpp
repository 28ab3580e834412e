/*
 * Holds the lobby page and the online players' page on one wide layer and slides between them. A
 * swipe is measured from touch start to touch end along the configured axis and, if long enough,
 * ends in Slide, as a button press does too. Slide checks the page range, starts the move and
 * updates the menu bar's home button. m_iCurrLayer is the page shown or being moved to, while
 * m_bSliding blocks new swipes until SlideDone runs. The lobby controller is told of both changes
 * of that flag through the running scene.
 */
#include "QVTemplate/ui/CMainMenuCointainerLayerAbstract.h"

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/ui/CCommonMenuLayerAbstract.h"
#include "QVTemplate/ui/CMainMenuLayerAbstract.h"
#include "QVTemplate/ui/CMainMenuSceneAbstract.h"
#include "QVTemplate/ui/base/clip/CClipNode.h"
#include "QVTemplate/ui/base/menu/CMenuItemImage.h"
#include "QVTemplate/ui/lobby/COnlinePlayerLayerAbstract.h"
#include "QVTemplate/ui/popup/MenuTagHandler.h"
#include "app/Config.h"
#include "engine/actions/CallFuncN.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/motion/MoveBy.h"
#include "engine/base/Director.h"
#include "engine/touch/Touch.h"
#include "engine/touch/TouchDispatcher.h"

#include <cstring>

namespace QVTemplate
{
namespace ui
{

namespace
{

// Null when no scene is running or when it is of another type, so callers must test the result.
CMainMenuSceneAbstract* RunningMainMenu()
{
    return dynamic_cast<CMainMenuSceneAbstract*>(engine::Director::getInstance()->getRunningScene());
}

CCommonMenuLayerAbstract* RunningMenuBar()
{
    CMainMenuSceneAbstract* scene = RunningMainMenu();
    return scene ? scene->GetCommonMenuLayer() : nullptr;
}

} // namespace

std::string CMainMenuCointainerLayerAbstract::s_strCCBPath = "ccb/MainMenuContainer.ccbi";
// Both creation hooks are called without a null test, so a replacement must be a real function. It
// may return null, as Init checks the layer before attaching it.
CMainMenuCointainerLayerAbstract::FpCreateMainMenuLayer
    CMainMenuCointainerLayerAbstract::s_fpCreateMainMenuLayer = &ui::CreateMainMenuLayer;
CMainMenuCointainerLayerAbstract::FpCreateOnlinePlayerLayer
    CMainMenuCointainerLayerAbstract::s_fpCreateOnlinePlayerLayer = &ui::CreateOnlinePlayerLayer;

CMainMenuCointainerLayerAbstract* CreateMainMenuCointainerLayer()
{
    return CBaseLayer::MakeLayer<CMainMenuCointainerLayerAbstract>();
}

// There are two pages, numbered 0 for the lobby and 1 for the players, and the lobby comes first.
CMainMenuCointainerLayerAbstract::CMainMenuCointainerLayerAbstract()
    : m_pMainMenuHolder(nullptr), m_pSocietyAllFrdLayer(nullptr), m_pWholeMainMenuLayer(nullptr),
      m_pContentLayer(nullptr), m_pOnlinePlayerLayer(nullptr), m_pMainMenuLayer(nullptr), m_bSliding(false),
      m_fSlideDistance(0), m_iPageCount(2), m_iCurrLayer(0)
{
}

// Releases the nodes bound from the layout. The two created page layers are plain pointers whose
// holders keep them as children, so they are not released here.
CMainMenuCointainerLayerAbstract::~CMainMenuCointainerLayerAbstract()
{
    QV_RELEASE_MEMBER(m_pMainMenuHolder);
    QV_RELEASE_MEMBER(m_pSocietyAllFrdLayer);
    QV_RELEASE_MEMBER(m_pWholeMainMenuLayer);
    QV_RELEASE_MEMBER(m_pContentLayer);
}

bool CMainMenuCointainerLayerAbstract::Init()
{
    if (!CBaseLayer::Init() || !AddCCBNode(s_strCCBPath))
        return false;
    // The players' layer sits one page away from the lobby, so its x position is the distance of a
    // slide. At x = 960 a slide moves the pages by 960. It has to be read after the layout is
    // loaded; without that layer the distance is 0.
    m_fSlideDistance = m_pSocietyAllFrdLayer ? m_pSocietyAllFrdLayer->getPositionX() : 0;
    QV_LOG_DEBUG("m_fSlideDistance: %f", m_fSlideDistance);
    m_pMainMenuLayer = CreateMainMenuLayer();
    if (m_pMainMenuLayer && m_pMainMenuHolder)
        m_pMainMenuHolder->addChild(m_pMainMenuLayer);
    m_pOnlinePlayerLayer = CreateOnlinePlayerLayer();
    if (m_pOnlinePlayerLayer && m_pSocietyAllFrdLayer)
        m_pSocietyAllFrdLayer->addChild(m_pOnlinePlayerLayer);
    setTouchEnabled(true);
    return true;
}

CMainMenuLayerAbstract* CMainMenuCointainerLayerAbstract::CreateMainMenuLayer()
{
    return s_fpCreateMainMenuLayer();
}

COnlinePlayerLayerAbstract* CMainMenuCointainerLayerAbstract::CreateOnlinePlayerLayer()
{
    return s_fpCreateOnlinePlayerLayer();
}

void CMainMenuCointainerLayerAbstract::onEnter()
{
    // The engine's own entering: the container keeps its place in the touch order.
    engine::Layer::onEnter();
    // The home button starts disabled; a forward slide enables it.
    if (CCommonMenuLayerAbstract* bar = RunningMenuBar())
        bar->SetHomeBtnEnabled(false);
}

void CMainMenuCointainerLayerAbstract::registerWithTouchDispatcher()
{
    // Not swallowing: the page's buttons get every touch too.
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, false);
}

bool CMainMenuCointainerLayerAbstract::onTouchBegan(engine::Touch* touch)
{
    // The start point is kept for onTouchEnded. Returning true claims the touch, without which the
    // dispatcher would not report its end.
    m_touchStart = touch->getLocationInView();
    return true;
}

void CMainMenuCointainerLayerAbstract::onTouchEnded(engine::Touch* touch)
{
    // Touches are not swallowed, so the same touch may also have pressed a button that started a
    // slide. Leaving here keeps the end of that touch from clearing the flag of the running slide.
    if (m_bSliding)
        return;
    const engine::Point end = touch->getLocationInView();
    float d = 0;
    float threshold = 0;
    switch (Config::s_eMainMenuSwipeDirection)
    {
    case Config::eMAINMENU_SWIPE_HORIZONTAL:
        // Positive when the finger moved towards smaller x. A start at 500 and an end at 300 give
        // 200, which leads to the next page if it exceeds the threshold; the reverse gives -200
        // and leads back.
        d = m_touchStart.x - end.x;
        threshold = kHorizontalSwipe;
        break;
    case Config::eMAINMENU_SWIPE_VERTICAL:
        d = m_touchStart.y - end.y;
        threshold = kVerticalSwipe;
        break;
    // Any other setting turns swiping off.
    default:
        return;
    }
    const bool horizontal = Config::s_eMainMenuSwipeDirection == Config::eMAINMENU_SWIPE_HORIZONTAL;
    // Both comparisons are strict, so a movement of exactly the threshold counts as a tap and
    // moves nothing.
    if (d > threshold)
    {
        horizontal ? SlideLeft() : SlideUp();
    }
    else if (d < -threshold)
    {
        horizontal ? SlideRight() : SlideDown();
    }
    else
    {
        m_bSliding = false;
        setSlidingToLobbyController(false);
    }
}

// Moves by one page: step is +1 for the next page and -1 for the previous one, and unit selects
// the axis.
void CMainMenuCointainerLayerAbstract::Slide(int step, const engine::Point& unit)
{
    const int next = m_iCurrLayer + step;
    // With two pages, stepping back from 0 gives -1 and stepping on from 1 gives 2. Both fail the
    // test, so a swipe past either end changes nothing.
    if (next >= 0 && next < m_iPageCount)
    {
        // Set at once rather than when the action first runs, so that a second press or swipe in
        // between cannot start another slide.
        m_bSliding = true;
        setSlidingToLobbyController(true);
        if (m_pWholeMainMenuLayer)
        {
            // The content moves against the step. With a distance of 960 and unit (1, 0), step +1
            // gives an x of -960 and step -1 gives +960, so going there and back returns to the
            // starting position.
            const engine::Point delta(unit.x * m_fSlideDistance * -step, unit.y * m_fSlideDistance * -step);
            // The sequence runs its parts in order, so SlideDone is called after the move has
            // finished.
            m_pWholeMainMenuLayer->runAction(engine::Sequence::create(
                {engine::CallFuncN::create(this, &CMainMenuCointainerLayerAbstract::SlideBefore),
                 engine::MoveBy::create(kSlideSeconds, delta),
                 engine::CallFuncN::create(this, &CMainMenuCointainerLayerAbstract::SlideDone)}));
        }
        // The page number changes when the slide starts, not when it ends, so during the move it
        // already names the target page.
        m_iCurrLayer = next;
        CCommonMenuLayerAbstract* bar = RunningMenuBar();
        if (bar && step > 0)
        {
            bar->SetHomeBtnEnabled(true);
            // The home button is shared through the menu bar, so its callback is pointed at this
            // container on a forward slide.
            if (CMenuItemImage* home = bar->GetHomeBtn())
                home->setCallback([this](engine::Object* sender) { SlideToHome(sender); });
        }
        else if (bar && m_iCurrLayer == 0)
        {
            bar->SetHomeBtnEnabled(false);
        }
    }
    QV_LOG_DEBUG("m_iCurrLayer: %d", m_iCurrLayer);
}

void CMainMenuCointainerLayerAbstract::SlideLeft()
{
    QV_LOG_DEBUG("swipe left");
    Slide(+1, engine::Point(1, 0));
}

void CMainMenuCointainerLayerAbstract::SlideUp()
{
    QV_LOG_DEBUG("swipe up");
    Slide(+1, engine::Point(0, 1));
}

void CMainMenuCointainerLayerAbstract::SlideRight()
{
    QV_LOG_DEBUG("swipe right");
    Slide(-1, engine::Point(1, 0));
}

void CMainMenuCointainerLayerAbstract::SlideDown()
{
    QV_LOG_DEBUG("swipe down");
    Slide(-1, engine::Point(0, 1));
}

void CMainMenuCointainerLayerAbstract::SlideToHome(engine::Object*)
{
    SlideRight();
}

void CMainMenuCointainerLayerAbstract::SlideBefore(engine::Node*)
{
    m_bSliding = true;
    setSlidingToLobbyController(true);
}

// While the flag is set, onTouchEnded returns before it can clear it, so this callback alone ends
// the blocked state after a slide.
void CMainMenuCointainerLayerAbstract::SlideDone(engine::Node*)
{
    m_bSliding = false;
    setSlidingToLobbyController(false);
}

// Does nothing unless the main menu is the running scene.
void CMainMenuCointainerLayerAbstract::setSlidingToLobbyController(bool sliding)
{
    if (CMainMenuSceneAbstract* scene = RunningMainMenu())
        scene->SetLobbyControllerSliding(sliding);
}

void CMainMenuCointainerLayerAbstract::OnButtonPressed(engine::Object*, unsigned int)
{
    if (!m_bSliding)
        QV_LOG_DEBUG("CMainMenuCointainerLayerAbstract::OnButtonPressed; m_bSliding");
}

void CMainMenuCointainerLayerAbstract::OnPlayWithPlayersBtnPressed(engine::Object*, unsigned int)
{
    // A press during a slide is ignored, because a second move would overlap the first.
    if (m_bSliding)
        return;
    QV_LOG_DEBUG("CMainMenuCointainerLayerAbstract::OnPlayWithPlayersBtnPressed; m_bSliding");
    // To the players' page the way a swipe goes there: the pages lie side by side when the lobby
    // swipes sideways, and an upward slide would leave no page in view.
    if (Config::s_eMainMenuSwipeDirection == Config::eMAINMENU_SWIPE_HORIZONTAL)
        SlideLeft();
    else
        SlideUp();
}

engine::ControlHandler CMainMenuCointainerLayerAbstract::onResolveControlSelector(engine::Object* target,
                                                                                  const char* name)
{
    if (target == this && std::strcmp(name, "OnButtonPressed") == 0)
        return [this](engine::Object* sender, unsigned int) { OnButtonPressed(sender, 0); };
    return CBaseLayer::onResolveControlSelector(target, name);
}

engine::MenuHandler CMainMenuCointainerLayerAbstract::onResolveMenuItemSelector(engine::Object* target,
                                                                                const char* name)
{
    if (target == this && std::strcmp(name, "OnPlayWithPlayersBtnPressed") == 0)
        return MenuTagHandler<CMainMenuCointainerLayerAbstract>(
            this, &CMainMenuCointainerLayerAbstract::OnPlayWithPlayersBtnPressed);
    return CBaseLayer::onResolveMenuItemSelector(target, name);
}

// The layout's MainMenuLayer is the empty place for the lobby and goes to m_pMainMenuHolder;
// m_pMainMenuLayer is the page that Init creates and adds to it.
bool CMainMenuCointainerLayerAbstract::onAssignMember(engine::Object* target, const char* name,
                                                      engine::Node* node)
{
    ENGINE_BIND_MEMBER(target, name, node, "MainMenuLayer", engine::Layer, m_pMainMenuHolder);
    ENGINE_BIND_MEMBER(target, name, node, "SocietyAllFrdLayer", engine::Layer, m_pSocietyAllFrdLayer);
    ENGINE_BIND_MEMBER(target, name, node, "WholeMainMenuLayer", engine::Layer, m_pWholeMainMenuLayer);
    ENGINE_BIND_MEMBER(target, name, node, "ContentLayer", CClipNode, m_pContentLayer);
    return CBaseLayer::onAssignMember(target, name, node);
}

} // namespace ui
} // namespace QVTemplate
