#pragma once
// A touchable control with states and event bits. Targets are added for an event mask;
// sendActionsForControlEvents calls each target whose mask has any of the bits, once per
// bit, in bit order. It takes touches inside its content while enabled and visible
// (ancestors included), with a swallowing handler at getDefaultTouchPriority().

#include "engine/nodes/Layer.h"

#include <functional>
#include <vector>

namespace engine {

class Control;

using ControlHandler = std::function<void(Object* sender, unsigned events)>;

// target->member(sender, events) as a control handler.
template <class T>
ControlHandler controlHandler(T* target, void (T::*member)(Object*, unsigned))
{
    return [target, member](Object* sender, unsigned events) { (target->*member)(sender, events); };
}

class Control : public Layer
{
public:
    enum Event : unsigned
    {
        kEventTouchDown = 1 << 0,
        kEventTouchDragInside = 1 << 1,
        kEventTouchDragOutside = 1 << 2,
        kEventTouchDragEnter = 1 << 3,
        kEventTouchDragExit = 1 << 4,
        kEventTouchUpInside = 1 << 5,
        kEventTouchUpOutside = 1 << 6,
        kEventTouchCancel = 1 << 7,
        kEventValueChanged = 1 << 8,
    };
    enum State : unsigned
    {
        kStateNormal = 1 << 0,
        kStateHighlighted = 1 << 1,
        kStateDisabled = 1 << 2,
        kStateSelected = 1 << 3,
    };
    static constexpr int kDefaultTouchPriority = 1;

    static Control* create();
    bool init() override;

    // A target object (may be null for free functions) identifies the handler for removal.
    void addTargetWithActionForControlEvents(Object* target, ControlHandler handler, unsigned events);
    template <class T>
    void addTargetWithActionForControlEvents(T* target, void (T::*member)(Object*, unsigned), unsigned events)
    {
        addTargetWithActionForControlEvents(target, controlHandler(target, member), events);
    }
    void removeTargetWithActionForControlEvents(Object* target, unsigned events);
    virtual void sendActionsForControlEvents(unsigned events);

    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    virtual void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    virtual void setHighlighted(bool highlighted);
    bool isHighlighted() const { return m_highlighted; }
    unsigned getState() const;

    virtual bool isTouchInside(Touch* touch) const;
    // Used when the control registers on entering the stage.
    void setDefaultTouchPriority(int priority) { m_defaultTouchPriority = priority; }
    // Also moves the live handler and becomes the default for the next registration.
    void setTouchPriority(int priority) override
    {
        m_defaultTouchPriority = priority;
        Layer::setTouchPriority(priority);
    }
    int getDefaultTouchPriority() const { return m_defaultTouchPriority; }

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;

protected:
    virtual void needsLayout() {}
    struct Binding
    {
        Object* target;
        ControlHandler handler;
        unsigned events;
    };
    std::vector<Binding> m_bindings;
    bool m_enabled = true;
    bool m_selected = false;
    bool m_highlighted = false;
    bool m_wasInside = false;
    int m_defaultTouchPriority = kDefaultTouchPriority;
};

} // namespace engine
