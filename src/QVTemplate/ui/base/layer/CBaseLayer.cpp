/*
 * Fills a layer from a layout file and keeps the touch priorities under a popup in step. On
 * entering, a layer with a low enough parent copies its priority and schedules one pass, which
 * walks the child tree and sets each node's priority relative to the layer's own. Disappear and
 * Appear work as a pair through m_bMovedAway. The binding callbacks bind nothing until a subclass
 * overrides them.
 */
#include "QVTemplate/ui/base/layer/CBaseLayer.h"

#include "QVFramework/logging/QVLoggerUtil.h"
#include "engine/base/Director.h"
#include "engine/layout/LayoutReader.h"
#include "engine/nodes/Scene.h"
#include "engine/touch/TouchDispatcher.h"
#include "engine/ui/Control.h"
#include "engine/ui/Menu.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TableViewCell.h"

namespace QVTemplate { namespace ui {

CBaseLayer::CBaseLayer() : m_bMovedAway(false) {}

CBaseLayer::~CBaseLayer() {}

bool CBaseLayer::Init()
{
    if (!engine::Layer::init())
        return false;
    setTouchMode(TouchMode::OneByOne);
    return true;
}

bool CBaseLayer::AddCCBNode(std::string path)
{
    engine::Node* root = ReadCCBNode(path);
    if (!root)
        return false;
    addChild(root);
    return true;
}

engine::Node* CBaseLayer::ReadCCBNode(std::string path)
{
    engine::LayoutReader* reader = new engine::LayoutReader();
    engine::Node* root = reader->read(path, this);
    if (!root)
        QV_LOG_DEBUG("CBaseLayer::ReadCCBNode: cannot read %s: %s", path.c_str(), reader->getError().c_str());
    // Released only after the log line above, which still needs the reader's error text; both
    // outcomes pass through here.
    reader->release();
    return root;
}

void CBaseLayer::onEnter()
{
    engine::Layer::onEnter();
    auto* parent = dynamic_cast<engine::Layer*>(getParent());
    if (!parent)
        return;
    const int priority = parent->getTouchPriority();
    // A parent at -130 goes on and is adopted; one at -129 or higher stops here, and this layer
    // keeps its own priority.
    if (priority >= kAdoptBelow)
        return;
    setTouchPriority(priority);
    scheduleOnce(&CBaseLayer::resetChildrenTouchPriority, 0.0f);
}

void CBaseLayer::resetChildrenTouchPriority(float)
{
    resetTargetChildrenTouchPriority(this, getTouchPriority());
}

// Worked from -130: menus get -133, registered scroll views -132, registered controls -131 and
// layers -130. A child of none of the tested kinds is skipped together with its subtree.
void CBaseLayer::resetTargetChildrenTouchPriority(engine::Node* node, int priority)
{
    if (!node)
        return;
    engine::TouchDispatcher* dispatcher = engine::Director::getInstance()->getTouchDispatcher();
    // Copy: a priority change never changes children, but a subclass's hook might.
    std::vector<engine::Node*> children = node->getChildren();
    for (engine::Node* child : children)
    {
        // The Layer test has to stay after the menu, control and scroll view tests: any of these
        // that is also a Layer would otherwise be given the plain layer priority.
        if (auto* menu = dynamic_cast<engine::Menu*>(child))
        {
            if (dispatcher->isRegistered(menu))
            {
                menu->setHandlerPriority(priority - 3);
                QV_LOG_DEBUG("resetTargetChildrenTouchPriority: menu to %d", priority - 3);
            }
        }
        else if (auto* control = dynamic_cast<engine::Control*>(child))
        {
            if (dispatcher->isRegistered(control))
            {
                dispatcher->setPriority(priority - 1, control);
                QV_LOG_DEBUG("resetTargetChildrenTouchPriority: control to %d", priority - 1);
            }
            else
            {
                // An unregistered control has no dispatcher entry to change, so the value is left
                // with the control as its default.
                control->setDefaultTouchPriority(priority - 2);
                QV_LOG_DEBUG("resetTargetChildrenTouchPriority: control default to %d", priority - 2);
            }
        }
        else if (auto* scroll = dynamic_cast<engine::ScrollView*>(child))
        {
            if (dispatcher->isRegistered(scroll))
            {
                dispatcher->setPriority(priority - 2, scroll);
                QV_LOG_DEBUG("resetTargetChildrenTouchPriority: scroll view to %d", priority - 2);
            }
            // Passes on the unchanged priority, not the scroll view's own, so offsets do not add
            // up with depth.
            resetTargetChildrenTouchPriority(scroll, priority);
        }
        else if (auto* layer = dynamic_cast<engine::Layer*>(child))
        {
            layer->setTouchPriority(priority);
            QV_LOG_DEBUG("resetTargetChildrenTouchPriority: layer to %d", priority);
            resetTargetChildrenTouchPriority(layer, priority);
        }
        else if (dynamic_cast<engine::TableViewCell*>(child))
        {
            // The cell gets no priority itself; only its contents are adjusted.
            resetTargetChildrenTouchPriority(child, priority);
        }
    }
}

void CBaseLayer::Disappear()
{
    setVisible(false);
    // The flag keeps a second call from shifting again: x 40 becomes -4960 and stays there.
    if (!m_bMovedAway)
    {
        setPositionX(getPositionX() - kMoveAwayDistance);
        m_bMovedAway = true;
    }
}

void CBaseLayer::Appear()
{
    setVisible(true);
    if (m_bMovedAway)
    {
        // Adds the distance back instead of restoring a saved x, so a move made while hidden is
        // kept.
        setPositionX(getPositionX() + kMoveAwayDistance);
        m_bMovedAway = false;
    }
}

engine::MenuHandler CBaseLayer::onResolveMenuItemSelector(engine::Object*, const char*)
{
    return nullptr;
}

engine::ControlHandler CBaseLayer::onResolveControlSelector(engine::Object*, const char*)
{
    return nullptr;
}

bool CBaseLayer::onAssignMember(engine::Object*, const char*, engine::Node*)
{
    return false;
}

engine::Scene* CBaseLayer::GetCurrentScene()
{
    return engine::Director::getInstance()->getRunningScene();
}

}} // namespace QVTemplate::ui
