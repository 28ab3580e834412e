#pragma once
// Targeted (one touch at a time) handlers. A touch's began goes to handlers by priority,
// lowest value first; equal priorities in the order they were registered (a priority
// change keeps that order among equals). A claim by a swallowing handler ends the search.
// Moved, ended and cancelled go to the handlers that claimed the touch. Handlers may be
// added, removed or re-prioritised while a touch is being dispatched: a handler removed
// meanwhile is not called again; one added meanwhile sees the next touch.
//
// Tests inject touches between frames, by world position or by node (the node's centre).

#include "engine/base/Geometry.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Node;
class Touch;
class TouchDelegate;

class TouchDispatcher
{
public:
    static constexpr int kLowestPriority = -2147483647 - 1;

    void addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches);
    void removeDelegate(TouchDelegate* delegate);
    void removeAllDelegates();
    bool isRegistered(const TouchDelegate* delegate) const;
    // False when the delegate is not registered.
    bool getPriority(const TouchDelegate* delegate, int& priority) const;
    bool isSwallowing(const TouchDelegate* delegate) const;
    void setPriority(int priority, TouchDelegate* delegate);
    // Registered delegates in dispatch order (for tests and diagnostics).
    std::vector<TouchDelegate*> delegatesInOrder() const;
    void setDispatchEvents(bool on) { m_enabled = on; }
    bool isDispatchEvents() const { return m_enabled; }

    // Injection. Returns the delegate that claimed the began, or null.
    TouchDelegate* touchBegan(const Point& world, int id = 0);
    void touchMoved(const Point& world, int id = 0);
    void touchEnded(const Point& world, int id = 0);
    void touchCancelled(int id = 0);
    // Began then ended at the same point.
    TouchDelegate* tap(const Point& world, int id = 0);
    // Tap at the node's centre in world space.
    TouchDelegate* tapNode(const Node* node, int id = 0);
    // Window pixels, top-left origin, y down.
    TouchDelegate* tapInView(const Point& view, int id = 0);
    // Every delegate that claimed the last began, in dispatch order (the first swallowing one
    // ends the list): a tap's taker beside handlers that watch without swallowing. For comparing
    // only: a delegate may have gone since.
    const std::vector<const TouchDelegate*>& lastClaimants() const { return m_lastClaimants; }

private:
    struct Handler
    {
        TouchDelegate* delegate = nullptr;
        int priority = 0;
        bool swallows = true;
        uint64_t order = 0;
        bool removed = false;
        std::vector<int> claimed;
    };
    using HandlerPtr = std::shared_ptr<Handler>;
    void sort();
    HandlerPtr find(const TouchDelegate* d) const;
    Touch* touchFor(int id) const;
    void finish(int id, int phase, const Point* world);

    std::vector<HandlerPtr> m_handlers;
    std::vector<Touch*> m_touches;
    std::vector<const TouchDelegate*> m_lastClaimants;
    uint64_t m_order = 0;
    bool m_enabled = true;
};

} // namespace engine
