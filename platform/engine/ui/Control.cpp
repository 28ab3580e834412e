/*
 * Turns touches on a control into state changes and event bits, and hands those bits to the bound
 * handlers. onTouchBegan claims a touch, later moves are compared with m_wasInside to pick an
 * event, and the outcome goes out through sendActionsForControlEvents. The three state flags are
 * reduced to one state by getState, which a subclass can read when needsLayout runs.
 */
#include "engine/ui/Control.h"

#include "engine/base/Director.h"
#include "engine/touch/Touch.h"
#include "engine/touch/TouchDispatcher.h"

namespace engine {

Control* Control::create()
{
    auto* c = new Control();
    c->init();
    c->autorelease();
    return c;
}

bool Control::init()
{
    Layer::init();
    // Controls are placed by their anchor like ordinary nodes.
    ignoreAnchorPointForPosition(false);
    m_anchor = Point(0.5f, 0.5f);
    setContentSize(Size());
    m_touchEnabled = true;
    return true;
}

void Control::addTargetWithActionForControlEvents(Object* target, ControlHandler handler, unsigned events)
{
    if (!handler || !events)
        return;
    m_bindings.push_back({target, std::move(handler), events});
}

void Control::removeTargetWithActionForControlEvents(Object* target, unsigned events)
{
    for (auto it = m_bindings.begin(); it != m_bindings.end();)
    {
        if (it->target == target)
        {
            // Only the named bits go: a mask of 0x21 with 0x20 removed stays bound for 0x01, and
            // the binding is erased once no bit is left.
            it->events &= ~events;
            if (!it->events)
            {
                it = m_bindings.erase(it);
                continue;
            }
        }
        ++it;
    }
}

void Control::sendActionsForControlEvents(unsigned events)
{
    retain(); // a handler may remove this control
    // The test of bit itself ends the loop when the shift runs past the top bit and gives 0;
    // without it a mask using the top bit would loop forever.
    for (unsigned bit = 1; bit && bit <= events; bit <<= 1)
    {
        if (!(events & bit))
            continue;
        std::vector<Binding> bindings = m_bindings; // handlers may add or remove targets
        for (const Binding& b : bindings)
            if (b.events & bit)
                b.handler(this, bit);
    }
    // Released later, not here, because callers such as onTouchMoved still write members after the
    // handlers return.
    autorelease();
}

void Control::setEnabled(bool enabled)
{
    m_enabled = enabled;
    needsLayout();
}

void Control::setSelected(bool selected)
{
    m_selected = selected;
    needsLayout();
}

void Control::setHighlighted(bool highlighted)
{
    m_highlighted = highlighted;
    needsLayout();
}

unsigned Control::getState() const
{
    // Disabled beats highlighted, which beats selected, so the result is a single bit that can
    // serve as a map key.
    if (!m_enabled)
        return kStateDisabled;
    if (m_highlighted)
        return kStateHighlighted;
    if (m_selected)
        return kStateSelected;
    return kStateNormal;
}

bool Control::isTouchInside(Touch* touch) const
{
    Point local = convertToNodeSpace(touch->getLocation());
    return Rect(0, 0, m_contentSize.width, m_contentSize.height).containsPoint(local);
}

void Control::registerWithTouchDispatcher()
{
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, m_defaultTouchPriority, true);
}

bool Control::onTouchBegan(Touch* touch)
{
    if (!m_enabled || !isVisibleInTree() || !isTouchInside(touch))
        return false;
    // A touch starts inside, so a first move within the control is reported as drag-inside, not
    // drag-enter.
    m_wasInside = true;
    setHighlighted(true);
    sendActionsForControlEvents(kEventTouchDown);
    return true;
}

void Control::onTouchMoved(Touch* touch)
{
    if (!m_enabled)
        return;
    bool inside = isTouchInside(touch);
    if (inside && !m_wasInside)
    {
        setHighlighted(true);
        sendActionsForControlEvents(kEventTouchDragEnter);
    }
    else if (!inside && m_wasInside)
    {
        setHighlighted(false);
        sendActionsForControlEvents(kEventTouchDragExit);
    }
    else
    {
        sendActionsForControlEvents(inside ? kEventTouchDragInside : kEventTouchDragOutside);
    }
    m_wasInside = inside;
}

void Control::onTouchEnded(Touch* touch)
{
    // The highlight goes first, so a button that zooms while pressed is back at normal size for
    // the hit test.
    setHighlighted(false);
    sendActionsForControlEvents(isTouchInside(touch) ? kEventTouchUpInside : kEventTouchUpOutside);
}

void Control::onTouchCancelled(Touch*)
{
    setHighlighted(false);
    sendActionsForControlEvents(kEventTouchCancel);
}

} // namespace engine
