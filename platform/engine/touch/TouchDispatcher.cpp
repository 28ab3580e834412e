/*
 * Keeps the handlers sorted and passes each touch to them. touchBegan creates a Touch, offers it
 * down the list and notes its id in every handler that claims it; finish uses those ids to route
 * moved, ended and cancelled. Both loop over a copy of the list, whose shared pointers keep the
 * Handler records alive while callbacks change the real one, and the removed flag tells the loop
 * to skip records dropped meanwhile. The touch list owns one reference to each live touch,
 * released when it ends, is cancelled or all delegates are removed.
 */
#include "engine/touch/TouchDispatcher.h"

#include "engine/debug/ConsoleLog.h"
#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/nodes/Node.h"
#include "engine/touch/Touch.h"
#include "engine/touch/TouchDelegate.h"

#include <algorithm>
#include <exception>

namespace engine {

namespace {
enum Phase
{
    kMoved,
    kEnded,
    kCancelled,
};

// Keeps an exception in one handler from stopping the dispatch. It counts as false, so a began
// that throws claims nothing and the search goes on.
template <class F>
bool guarded(F f)
{
    try
    {
        return f();
    }
    catch (const std::exception& e)
    {
        Log("TouchDispatcher: a touch handler threw: %s", e.what());
    }
    catch (...)
    {
        Log("TouchDispatcher: a touch handler threw an unknown exception");
    }
    return false;
}
} // namespace

void TouchDispatcher::sort()
{
    std::stable_sort(m_handlers.begin(), m_handlers.end(), [](const HandlerPtr& a, const HandlerPtr& b) {
        if (a->priority != b->priority)
            return a->priority < b->priority;
        // Order numbers grow with each registration, so they settle ties. With A registered before
        // B at priorities 0 and -1, B comes first; raising B to 0 puts A first again.
        return a->order < b->order;
    });
}

TouchDispatcher::HandlerPtr TouchDispatcher::find(const TouchDelegate* d) const
{
    for (const auto& h : m_handlers)
        if (h->delegate == d && !h->removed)
            return h;
    return nullptr;
}

void TouchDispatcher::addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches)
{
    // Registering twice is ignored and the first priority and swallow setting stay, so a delegate
    // has at most one live handler.
    if (!delegate || find(delegate))
        return;
    auto h = std::make_shared<Handler>();
    h->delegate = delegate;
    h->priority = priority;
    h->swallows = swallowsTouches;
    h->order = ++m_order;
    m_handlers.push_back(h);
    sort();
}

void TouchDispatcher::removeDelegate(TouchDelegate* delegate)
{
    for (auto it = m_handlers.begin(); it != m_handlers.end(); ++it)
        if ((*it)->delegate == delegate && !(*it)->removed)
        {
            (*it)->removed = true;
            // The flag set above reaches a dispatch loop still holding this record in its copy.
            // Erasing invalidates the iterator, so the loop must stop here.
            m_handlers.erase(it);
            return;
        }
}

// Live touches are dropped without a cancelled call; later events for their ids find no touch and
// do nothing.
void TouchDispatcher::removeAllDelegates()
{
    for (auto& h : m_handlers)
        h->removed = true;
    m_handlers.clear();
    for (Touch* t : m_touches)
        t->release();
    m_touches.clear();
}

bool TouchDispatcher::isRegistered(const TouchDelegate* delegate) const
{
    return find(delegate) != nullptr;
}

bool TouchDispatcher::getPriority(const TouchDelegate* delegate, int& priority) const
{
    HandlerPtr h = find(delegate);
    if (!h)
        return false;
    priority = h->priority;
    return true;
}

bool TouchDispatcher::isSwallowing(const TouchDelegate* delegate) const
{
    HandlerPtr h = find(delegate);
    return h && h->swallows;
}

void TouchDispatcher::setPriority(int priority, TouchDelegate* delegate)
{
    HandlerPtr h = find(delegate);
    if (!h || h->priority == priority)
        return;
    h->priority = priority;
    sort();
}

std::vector<TouchDelegate*> TouchDispatcher::delegatesInOrder() const
{
    std::vector<TouchDelegate*> out;
    for (const auto& h : m_handlers)
        out.push_back(h->delegate);
    return out;
}

Touch* TouchDispatcher::touchFor(int id) const
{
    for (Touch* t : m_touches)
        if (t->getID() == id)
            return t;
    return nullptr;
}

TouchDelegate* TouchDispatcher::touchBegan(const Point& world, int id)
{
    // Only new touches are blocked while dispatch is off; those already down can still move and
    // end.
    if (!m_enabled)
        return nullptr;
    if (touchFor(id))
        touchCancelled(id); // a finger cannot go down twice
    auto* touch = new Touch(id, world);
    m_touches.push_back(touch);
    // A callback may remove all delegates, which releases the list's reference; this one keeps the
    // touch alive until the loop is done.
    touch->retain();
    TouchDelegate* first = nullptr;
    m_lastClaimants.clear();
    std::vector<HandlerPtr> snapshot = m_handlers;
    for (auto& h : snapshot)
    {
        if (h->removed)
            continue;
        bool claimed = guarded([&] { return h->delegate->onTouchBegan(touch); });
        // A handler that unregistered itself during its own began gets no claim, even if it
        // returned true.
        if (claimed && !h->removed)
        {
            h->claimed.push_back(id);
            m_lastClaimants.push_back(h->delegate);
            if (!first)
                first = h->delegate;
            // Claimers that don't swallow let the search continue: if a watcher and then a
            // swallowing button both claim, both are recorded, the watcher is returned and
            // handlers after the button never see the touch.
            if (h->swallows)
                break;
        }
    }
    touch->release();
    return first;
}

// Shared path for moved, ended and cancelled. An unknown id is ignored; a null world, as for
// cancelled, leaves the touch's location unchanged.
void TouchDispatcher::finish(int id, int phase, const Point* world)
{
    Touch* touch = touchFor(id);
    if (!touch)
        return;
    touch->retain();
    if (world)
        touch->moveTo(*world);
    std::vector<HandlerPtr> snapshot = m_handlers;
    for (auto& h : snapshot)
    {
        if (h->removed)
            continue;
        auto it = std::find(h->claimed.begin(), h->claimed.end(), id);
        if (it == h->claimed.end())
            continue;
        // The claim goes before the callback, so the handler no longer holds this id if the
        // callback re-enters the dispatcher. A move keeps it for the next event.
        if (phase != kMoved)
            h->claimed.erase(it);
        guarded([&] {
            if (phase == kMoved)
                h->delegate->onTouchMoved(touch);
            else if (phase == kEnded)
                h->delegate->onTouchEnded(touch);
            else
                h->delegate->onTouchCancelled(touch);
            return true;
        });
    }
    if (phase != kMoved)
    {
        // Clears leftover claims, so a later touch reusing this id starts with none.
        for (auto& h : m_handlers)
            h->claimed.erase(std::remove(h->claimed.begin(), h->claimed.end(), id), h->claimed.end());
        // A callback may already have emptied the list through removeAllDelegates, so the list's
        // reference is released only if the touch is still there.
        auto it = std::find(m_touches.begin(), m_touches.end(), touch);
        if (it != m_touches.end())
        {
            m_touches.erase(it);
            touch->release();
        }
    }
    touch->release();
}

void TouchDispatcher::touchMoved(const Point& world, int id)
{
    finish(id, kMoved, &world);
}

void TouchDispatcher::touchEnded(const Point& world, int id)
{
    finish(id, kEnded, &world);
}

void TouchDispatcher::touchCancelled(int id)
{
    finish(id, kCancelled, nullptr);
}

// Returns the first claimer of the began. The delegate may be destroyed while handling the ended,
// so the pointer is not proof that it still exists.
TouchDelegate* TouchDispatcher::tap(const Point& world, int id)
{
    TouchDelegate* d = touchBegan(world, id);
    touchEnded(world, id);
    return d;
}

TouchDelegate* TouchDispatcher::tapNode(const Node* node, int id)
{
    if (!node)
        return nullptr;
    return tap(node->getWorldCenter(), id);
}

TouchDelegate* TouchDispatcher::tapInView(const Point& view, int id)
{
    return tap(Director::getInstance()->getGLView()->viewToWorld(view), id);
}

} // namespace engine
