#include "QVTemplate/ui/base/layer/CPopupLayer.h"

#include <algorithm>

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/controller/CPopupQueueController.h"
#include "QVTemplate/controller/IPopupListener.h"
#include "engine/actions/motion/EaseOut.h"
#include "engine/actions/motion/ScaleTo.h"
#include "engine/base/Director.h"
#include "engine/nodes/LayerColor.h"

namespace QVTemplate
{
namespace ui
{

int CPopupLayer::s_iRefCount = 0;

std::vector<CPopupLayer*>& CPopupLayer::OpenPopups()
{
    static std::vector<CPopupLayer*> open;
    return open;
}

CPopupLayer::CPopupLayer()
    : m_llPopupId(-1), m_pDimmer(nullptr), m_iBasePriority(kDefaultBasePriority), m_pPopupListener(nullptr),
      m_bCounted(false)
{
}

CPopupLayer::~CPopupLayer() {}

bool CPopupLayer::Init(int basePriority)
{
    m_iBasePriority = basePriority;
    return Init();
}

bool CPopupLayer::Init()
{
    if (!CBaseLayer::Init())
        return false;
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    m_pDimmer = engine::LayerColor::create(engine::Color4B(0, 0, 0, 128), window.width, window.height);
    if (m_pDimmer)
        addChild(m_pDimmer);
    setVisible(false);
    setTouchMode(TouchMode::OneByOne);
    setTouchEnabled(true);
    return true;
}

void CPopupLayer::ShowPopup(EPopupEffects effect)
{
    setVisible(true);
    setTouchEnabled(true);
    if (effect != ePOPUP_EFFECT_SCALE_IN)
        return;
    // The layers grow together about one point, the middle of the screen. A frame read from a
    // layout and a tab made at the window's size have different middles; growing each about its
    // own would carry the frame's close button over the tab's list for a few frames, and a touch
    // on the close would then also reach the list under it.
    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const engine::Point middle = convertToNodeSpace(
        director->getVisibleOrigin() + engine::Point(visible.width / 2, visible.height / 2));
    std::vector<engine::Node*> children = getChildren();
    for (engine::Node* child : children)
    {
        if (child == m_pDimmer || !dynamic_cast<engine::Layer*>(child))
            continue;
        // Only a layer placed by its corner: moving the anchor of one placed by its anchor would
        // move the layer.
        const engine::Size size = child->getContentSize();
        if (child->isIgnoreAnchorPointForPosition() && size.width > 0 && size.height > 0)
            child->setAnchorPoint(engine::Point((middle.x - child->getPositionX()) / size.width,
                                                (middle.y - child->getPositionY()) / size.height));
        child->setScale(0);
        child->runAction(
            engine::EaseOut::create(engine::ScaleTo::create(kScaleInDuration, 1.0f), kScaleInRate));
    }
}

void CPopupLayer::HidePopup()
{
    setVisible(false);
    setTouchEnabled(false);
}

void CPopupLayer::Close()
{
    if (m_pPopupListener)
        m_pPopupListener->OnPopupClose();
    removeFromParentAndCleanup(true);
}

void CPopupLayer::SetPopupId(const long long& popupId)
{
    m_llPopupId = popupId;
}

long long CPopupLayer::GetPopupId() const
{
    return m_llPopupId;
}

long long CPopupLayer::GetPopupId()
{
    return m_llPopupId;
}

void CPopupLayer::SetPopupListener(controller::IPopupListener* listener)
{
    m_pPopupListener = listener;
}

void CPopupLayer::OnClosePressed(engine::Object*, unsigned)
{
    QV_LOG_DEBUG("CPopupLayer::OnClosePressed");
    Close();
}

engine::ControlHandler CPopupLayer::onResolveControlSelector(engine::Object* target, const char* name)
{
    if (target == this && std::strcmp(name, "OnClosePressed") == 0)
        return engine::controlHandler(this, &CPopupLayer::OnClosePressed);
    return nullptr;
}

void CPopupLayer::onEnter()
{
    std::vector<CPopupLayer*>& open = OpenPopups();
    int priority = m_iBasePriority - kPriorityStep * s_iRefCount;
    for (CPopupLayer* other : open)
        priority = std::min(priority, other->getTouchPriority() - kPriorityStep);
    // Set before the children enter, so nested layers adopt it at once.
    setTouchPriority(priority);
    engine::Layer::onEnter();
    scheduleOnce(&CBaseLayer::resetChildrenTouchPriority, 0.0f);
    open.push_back(this);
    m_bCounted = true;
    ++s_iRefCount;
}

void CPopupLayer::onExit()
{
    engine::Layer::onExit();
    if (m_bCounted)
    {
        std::vector<CPopupLayer*>& open = OpenPopups();
        open.erase(std::remove(open.begin(), open.end(), this), open.end());
        m_bCounted = false;
        --s_iRefCount;
    }
    if (m_llPopupId != -1)
        controller::CPopupQueueController::GetInstance()->PopupClosed(m_llPopupId);
}

bool CPopupLayer::onTouchBegan(engine::Touch*)
{
    return true;
}

void CPopupLayer::onTouchEnded(engine::Touch*) {}

} // namespace ui
} // namespace QVTemplate
