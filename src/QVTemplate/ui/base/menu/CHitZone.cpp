/*
 * Turns raw touches on a rectangle into control events for registered targets. onTouchBegan
 * decides whether the zone takes a touch, and the later callbacks report how it moves and ends.
 * The highlighted flag is the only memory between these calls: it tells whether the touch was
 * inside at the last report, which is how entering and leaving are told apart from staying.
 */
#include "QVTemplate/ui/base/menu/CHitZone.h"

#include "QVTemplate/ui/base/Autoreleased.h"

namespace QVTemplate { namespace ui {

CHitZone* CHitZone::create()
{
    auto* zone = new CHitZone();
    return AutoreleasedIf(zone, zone->init());
}

CHitZone::CHitZone() : m_uiDefaultControlEvents(kEventTouchUpInside) {}

bool CHitZone::init()
{
    if (!engine::Control::init())
        return false;
    setTouchEnabled(true);
    setTouchMode(TouchMode::OneByOne);
    return true;
}

bool CHitZone::InitWithTarget(engine::Object* target, engine::ControlHandler handler)
{
    // Uses the mask as it stands now; changing the default later does not alter targets already
    // added.
    InitWithTargetAndControlEvents(target, std::move(handler), m_uiDefaultControlEvents);
    return true;
}

bool CHitZone::InitWithTargetAndControlEvents(engine::Object* target, engine::ControlHandler handler,
                                              unsigned events)
{
    // Runs init() itself, so a directly constructed zone is ready after this call; no target is
    // added when it fails.
    if (!init())
        return false;
    addTargetWithActionForControlEvents(target, std::move(handler), events);
    return true;
}

void CHitZone::SetDefaultControlEvents(const unsigned& events) { m_uiDefaultControlEvents = events; }
const unsigned& CHitZone::GetDefaultControlEvents() const { return m_uiDefaultControlEvents; }
unsigned& CHitZone::GetDefaultControlEvents() { return m_uiDefaultControlEvents; }

void CHitZone::AddTarget(engine::Object* target, engine::ControlHandler handler)
{
    addTargetWithActionForControlEvents(target, std::move(handler), m_uiDefaultControlEvents);
}

bool CHitZone::onTouchBegan(engine::Touch* touch)
{
    // Returning false declines the touch before any highlight or event.
    if (!isTouchInside(touch) || !isEnabled() || !isVisible())
        return false;
    setHighlighted(true);
    sendActionsForControlEvents(kEventTouchDown);
    return true;
}

void CHitZone::onTouchMoved(engine::Touch* touch)
{
    // A zone that gets disabled or selected in mid-touch drops its highlight and sends no drag
    // events.
    if (!isEnabled() || isSelected())
    {
        if (isHighlighted())
            setHighlighted(false);
        return;
    }
    // Each move sends one event. Pressing, moving out, moving further out, moving back in and
    // releasing gives TouchDown, DragExit, DragOutside, DragEnter and TouchUpInside.
    const bool inside = isTouchInside(touch);
    if (inside && !isHighlighted())
    {
        setHighlighted(true);
        sendActionsForControlEvents(kEventTouchDragEnter);
    }
    else if (inside)
    {
        sendActionsForControlEvents(kEventTouchDragInside);
    }
    else if (isHighlighted())
    {
        setHighlighted(false);
        sendActionsForControlEvents(kEventTouchDragExit);
    }
    else
    {
        sendActionsForControlEvents(kEventTouchDragOutside);
    }
}

void CHitZone::onTouchEnded(engine::Touch* touch)
{
    // Cleared before the event goes out, so a handler already sees the zone unhighlighted.
    setHighlighted(false);
    sendActionsForControlEvents(isTouchInside(touch) ? kEventTouchUpInside : kEventTouchUpOutside);
}

void CHitZone::onTouchCancelled(engine::Touch*)
{
    setHighlighted(false);
    sendActionsForControlEvents(kEventTouchCancel);
}

}} // namespace QVTemplate::ui
