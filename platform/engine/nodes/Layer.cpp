/*
 * Ties a node's touch registration to its time on stage. The enabled flag, mode and priority can
 * be set at any time; the dispatcher holds the layer only while it is both enabled and entered.
 * Overrides of the register and unregister methods must stay a matching pair, since the setters
 * and the enter and exit hooks call them.
 */
#include "engine/nodes/Layer.h"

#include "engine/base/Director.h"
#include "engine/touch/TouchDispatcher.h"

namespace engine {

Layer* Layer::create()
{
    auto* l = new Layer();
    if (!l->init())
    {
        delete l;
        return nullptr;
    }
    l->autorelease();
    return l;
}

bool Layer::init()
{
    // The position places the lower-left corner, while the centred anchor still makes scale and
    // rotation work around the middle.
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(Point(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

void Layer::setTouchEnabled(bool enabled)
{
    if (m_touchEnabled == enabled)
        return;
    m_touchEnabled = enabled;
    // Off stage only the flag changes; onEnter reads it later.
    if (!m_running)
        return;
    if (enabled)
        registerWithTouchDispatcher();
    else
        unregisterWithTouchDispatcher();
}

void Layer::setTouchMode(TouchMode mode)
{
    if (m_touchMode == mode)
        return;
    m_touchMode = mode;
    if (m_touchEnabled && m_running)
    {
        // A live handler is taken out and added again so that an overridden registration can act
        // on the new mode.
        unregisterWithTouchDispatcher();
        registerWithTouchDispatcher();
    }
}

void Layer::setTouchPriority(int priority)
{
    m_touchPriority = priority;
    Director::getInstance()->getTouchDispatcher()->setPriority(priority, this);
}

void Layer::registerWithTouchDispatcher()
{
    // Only one-by-one dispatch exists headless; all-at-once layers get the same handler.
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, m_touchPriority, true);
}

void Layer::unregisterWithTouchDispatcher()
{
    Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
}

void Layer::onEnter()
{
    if (m_touchEnabled)
        registerWithTouchDispatcher();
    Node::onEnter();
}

void Layer::onExit()
{
    if (m_touchEnabled)
        unregisterWithTouchDispatcher();
    Node::onExit();
}

} // namespace engine
