/*
 * Keeps one live Entry per target, shared by m_entries, which sets the stepping order, and
 * m_byTarget, which finds it by node. m_running holds the actions now in the lists, to refuse
 * double starts. While update walks, removals only null slots and mark entries dead, so its
 * indexes stay valid. Lists are compacted after a target's loop, and dead entries are swept at the
 * end of the frame.
 */
#include "engine/actions/ActionManager.h"

#include "engine/actions/Action.h"
#include "engine/debug/ConsoleLog.h"
#include "engine/nodes/Node.h"

#include <algorithm>
#include <exception>

namespace engine {

ActionManager::ActionManager() = default;

ActionManager::~ActionManager()
{
    removeAllActions();
}

void ActionManager::addAction(Action* action, Node* target, bool paused)
{
    if (!action || !target)
        return;
    if (m_running.count(action))
    {
        Log("ActionManager: an action that is already running was started again; ignored");
        return;
    }
    auto it = m_byTarget.find(target);
    std::shared_ptr<Entry> e;
    if (it == m_byTarget.end())
    {
        e = std::make_shared<Entry>();
        e->target = target;
        e->paused = paused;
        m_entries.push_back(e);
        m_byTarget[target] = e;
    }
    else
    {
        // An existing entry keeps its own paused state; the argument counts only for a new one.
        e = it->second;
    }
    action->retain();
    m_running.insert(action);
    e->actions.push_back(action);
    // Started last, so code run by the start already finds the action registered.
    action->startWithTarget(target);
}

void ActionManager::compact(Entry& e)
{
    e.actions.erase(std::remove(e.actions.begin(), e.actions.end(), nullptr), e.actions.end());
}

void ActionManager::dropEntry(const Node* target)
{
    auto it = m_byTarget.find(target);
    if (it == m_byTarget.end())
        return;
    // update may hold its own pointer to this entry, so the flag tells it to stop there. During
    // update the sweep of m_entries is left to the end of the frame.
    it->second->dead = true;
    m_byTarget.erase(it);
    if (!m_inUpdate)
        m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                       [](const std::shared_ptr<Entry>& x) { return x->dead; }),
                        m_entries.end());
}

void ActionManager::removeAction(Action* action)
{
    if (!action)
        return;
    for (auto& e : m_entries)
    {
        if (e->dead)
            continue;
        auto it = std::find(e->actions.begin(), e->actions.end(), action);
        // Slot and set are cleared before stop() and release(), so code they run no longer finds
        // the action here.
        if (it != e->actions.end())
        {
            *it = nullptr;
            m_running.erase(action);
            action->stop();
            action->release();
            // Erasing the slot during update would shift the indexes of its loop.
            if (!m_inUpdate)
            {
                compact(*e);
                if (e->actions.empty())
                    dropEntry(e->target);
            }
            // The loop can't go on: dropEntry may have erased the element e refers to.
            return;
        }
    }
}

void ActionManager::removeActionByTag(int tag, const Node* target)
{
    if (Action* a = getActionByTag(tag, target))
        removeAction(a);
}

void ActionManager::removeAllActionsFromTarget(const Node* target)
{
    auto it = m_byTarget.find(target);
    if (it == m_byTarget.end())
        return;
    // This reference keeps the entry alive even if a stop or release unmaps it.
    std::shared_ptr<Entry> e = it->second;
    for (Action*& a : e->actions)
    {
        if (!a)
            continue;
        Action* x = a;
        a = nullptr;
        m_running.erase(x);
        x->stop();
        x->release();
    }
    dropEntry(target);
}

void ActionManager::removeAllActions()
{
    // Targets are collected first, because each removal may edit m_entries.
    std::vector<const Node*> targets;
    for (auto& e : m_entries)
        if (!e->dead)
            targets.push_back(e->target);
    for (const Node* t : targets)
        removeAllActionsFromTarget(t);
}

// When several actions share a tag, the one started first is returned.
Action* ActionManager::getActionByTag(int tag, const Node* target) const
{
    auto it = m_byTarget.find(target);
    if (it == m_byTarget.end())
        return nullptr;
    for (Action* a : it->second->actions)
        if (a && a->getTag() == tag)
            return a;
    return nullptr;
}

size_t ActionManager::numberOfRunningActionsInTarget(const Node* target) const
{
    auto it = m_byTarget.find(target);
    if (it == m_byTarget.end())
        return 0;
    // Skips the null slots that removals during update leave behind.
    return static_cast<size_t>(
        std::count_if(it->second->actions.begin(), it->second->actions.end(), [](Action* a) { return a; }));
}

size_t ActionManager::numberOfRunningActions() const
{
    size_t n = 0;
    for (auto& e : m_entries)
        if (!e->dead)
            n += numberOfRunningActionsInTarget(e->target);
    return n;
}

void ActionManager::pauseTarget(const Node* target)
{
    // Pausing a target without an entry isn't remembered; a later addAction goes by its own
    // argument.
    auto it = m_byTarget.find(target);
    if (it != m_byTarget.end())
        it->second->paused = true;
}

void ActionManager::resumeTarget(const Node* target)
{
    auto it = m_byTarget.find(target);
    if (it != m_byTarget.end())
        it->second->paused = false;
}

void ActionManager::update(float dt)
{
    // A nested call from a callback returns at once, so no action is stepped twice.
    if (m_inUpdate)
        return;
    m_inUpdate = true;
    // Walks a copy, because callbacks may add entries and move the storage of m_entries.
    std::vector<std::shared_ptr<Entry>> entries = m_entries;
    for (auto& e : entries)
    {
        if (e->dead || e->paused)
            continue;
        Node* target = e->target;
        target->retain();
        // Fixed before stepping: with two actions listed, a third started by the first waits for
        // the next frame.
        const size_t count = e->actions.size();
        for (size_t i = 0; i < count && !e->dead && !e->paused; ++i)
        {
            Action* a = e->actions[i];
            if (!a)
                continue;
            // A callback that removes the action drops the manager's reference, so the loop holds
            // its own.
            a->retain();
            try
            {
                a->step(dt);
            }
            catch (const std::exception& ex)
            {
                // Throwing alone doesn't remove the action; the isDone() check below still
                // decides.
                Log("ActionManager: an action threw: %s", ex.what());
            }
            catch (...)
            {
                Log("ActionManager: an action threw an unknown exception");
            }
            // The step may have removed this action already; releasing it again would upset its
            // reference count, so the slot must still hold it.
            if (!e->dead && i < e->actions.size() && e->actions[i] == a && a->isDone())
            {
                e->actions[i] = nullptr;
                m_running.erase(a);
                a->stop();
                a->release();
            }
            a->release();
        }
        if (!e->dead)
        {
            compact(*e);
            if (e->actions.empty())
            {
                e->dead = true;
                m_byTarget.erase(target);
            }
        }
        // Dies, if this was the last reference, at the end of the frame rather than here.
        target->autorelease();
    }
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [](const std::shared_ptr<Entry>& x) { return x->dead; }),
                    m_entries.end());
    m_inUpdate = false;
}

} // namespace engine
