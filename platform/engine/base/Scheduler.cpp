/*
 * Runs timers and per-frame updates from one frame clock. Removal is in two steps: entries are
 * marked dead at once, then erased by sweep(), which waits until no update() pass is running so
 * that list positions stay valid. m_targets holds the pause flag and live counts for each target,
 * and a back-pointer in the target lets a dying object withdraw its entries. beginFrame() and
 * endFrame() stamp new entries with the frame number, which update() uses to hold them back until
 * the next frame.
 */
#include "engine/base/Scheduler.h"

#include "engine/debug/ConsoleLog.h"
#include "engine/base/Object.h"

#include <algorithm>
#include <exception>

namespace engine {

namespace {
// Frame times add up in floating point; a timer due within this margin fires now rather
// than a frame late.
constexpr double kEpsilon = 1e-5;
} // namespace

// While waitingDelay is set, elapsed counts towards delay, afterwards towards interval. A dead
// timer stays in the list until sweep(), so searches by key have to skip it.
struct Scheduler::Timer
{
    Object* target = nullptr;
    std::string key;
    Callback callback;
    double interval = 0;
    double delay = 0;
    double elapsed = 0;
    unsigned repeat = 0;
    unsigned fired = 0;
    bool waitingDelay = false;
    bool dead = false;
    uint64_t bornInFrame = 0; // 0: scheduled between frames
};

struct Scheduler::Update
{
    Object* target = nullptr;
    int priority = 0;
    uint64_t sequence = 0;
    Callback callback;
    bool dead = false;
    uint64_t bornInFrame = 0;
};

Scheduler::Scheduler() = default;

// Numbering starts at 1, which leaves 0 free to mean "scheduled between frames".
void Scheduler::beginFrame()
{
    ++m_frame;
    m_frameOpen = true;
}

void Scheduler::endFrame()
{
    m_frameOpen = false;
}

Scheduler::~Scheduler()
{
    // Objects may outlive the scheduler; without this their destructors would call forgetTarget()
    // on a destroyed one.
    for (auto& entry : m_targets)
        entry.first->m_scheduler = nullptr;
}

Scheduler::TargetState& Scheduler::stateFor(Object* target, bool pausedIfNew)
{
    auto it = m_targets.find(target);
    if (it == m_targets.end())
    {
        it = m_targets.emplace(target, TargetState{}).first;
        it->second.paused = pausedIfNew;
        // The back-pointer is set together with the map entry, even one made only to remember a
        // pause, so ~Object() can have it erased.
        target->m_scheduler = this;
    }
    return it->second;
}

void Scheduler::dropStateIfEmpty(Object* target)
{
    auto it = m_targets.find(target);
    // A paused entry is kept although nothing is scheduled, since erasing it would lose the pause.
    if (it != m_targets.end() && it->second.timers == 0 && !it->second.hasUpdate && !it->second.paused)
    {
        target->m_scheduler = nullptr;
        m_targets.erase(it);
    }
}

void Scheduler::schedule(Callback callback, Object* target, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key)
{
    if (!target || !callback)
        return;
    // This must come before stateFor(): replacing the only timer of an unpaused target erases its
    // state, and the new entry then takes the paused argument.
    unschedule(key, target);
    TargetState& state = stateFor(target, paused);
    auto timer = std::make_shared<Timer>();
    timer->target = target;
    timer->key = key;
    timer->callback = std::move(callback);
    timer->interval = std::max(0.0f, interval);
    timer->delay = std::max(0.0f, delay);
    timer->waitingDelay = delay > 0.0f;
    timer->repeat = repeat;
    timer->bornInFrame = m_frameOpen ? m_frame : 0;
    m_timers.push_back(std::move(timer));
    ++state.timers;
}

void Scheduler::schedule(Callback callback, Object* target, float interval, bool paused, const std::string& key)
{
    schedule(std::move(callback), target, interval, kRepeatForever, 0.0f, paused, key);
}

void Scheduler::scheduleOnce(Callback callback, Object* target, float delay, const std::string& key)
{
    // Repeat 0 makes the first call the last. With a delay the callback receives that delay as its
    // dt, otherwise the frame's dt.
    schedule(std::move(callback), target, 0.0f, 0, delay, false, key);
}

void Scheduler::unschedule(const std::string& key, Object* target)
{
    for (auto& t : m_timers)
    {
        if (!t->dead && t->target == target && t->key == key)
        {
            t->dead = true;
            auto it = m_targets.find(target);
            if (it != m_targets.end() && it->second.timers > 0)
                --it->second.timers;
            dropStateIfEmpty(target);
            // schedule() replaces an equal pair, so at most one live timer can match.
            break;
        }
    }
    if (!m_inUpdate)
        sweep();
}

bool Scheduler::isScheduled(const std::string& key, Object* target) const
{
    for (const auto& t : m_timers)
        if (!t->dead && t->target == target && t->key == key)
            return true;
    return false;
}

void Scheduler::scheduleUpdate(Object* target, int priority, bool paused, Callback callback)
{
    if (!target)
        return;
    unscheduleUpdate(target);
    TargetState& state = stateFor(target, paused);
    auto u = std::make_shared<Update>();
    u->target = target;
    u->priority = priority;
    u->sequence = ++m_sequence;
    u->callback = callback ? std::move(callback) : Callback([target](float dt) { target->update(dt); });
    u->bornInFrame = m_frameOpen ? m_frame : 0;
    state.hasUpdate = true;
    // Inserting into m_updates now would shift the entries update() is walking by index, so the
    // new one waits for sweep().
    if (m_inUpdate)
    {
        m_pendingUpdates.push_back(std::move(u));
        return;
    }
    // Searching by priority alone places the new entry after its equals: priority 0 added to 0, 0,
    // 5 lands at index 2, which keeps scheduling order.
    auto pos = std::upper_bound(m_updates.begin(), m_updates.end(), u,
                                [](const std::shared_ptr<Update>& a, const std::shared_ptr<Update>& b) {
                                    return a->priority < b->priority;
                                });
    m_updates.insert(pos, std::move(u));
}

void Scheduler::unscheduleUpdate(Object* target)
{
    bool found = false;
    for (auto* list : {&m_updates, &m_pendingUpdates})
        for (auto& u : *list)
            if (!u->dead && u->target == target)
            {
                u->dead = true;
                found = true;
            }
    if (found)
    {
        auto it = m_targets.find(target);
        if (it != m_targets.end())
            it->second.hasUpdate = false;
        dropStateIfEmpty(target);
    }
    if (!m_inUpdate)
        sweep();
}

bool Scheduler::isUpdateScheduled(Object* target) const
{
    auto it = m_targets.find(target);
    return it != m_targets.end() && it->second.hasUpdate;
}

void Scheduler::unscheduleAllForTarget(Object* target)
{
    bool wasPaused = isTargetPaused(target);
    for (auto& t : m_timers)
        if (t->target == target)
            t->dead = true;
    for (auto* list : {&m_updates, &m_pendingUpdates})
        for (auto& u : *list)
            if (u->target == target)
                u->dead = true;
    auto it = m_targets.find(target);
    if (it != m_targets.end())
    {
        it->second.timers = 0;
        it->second.hasUpdate = false;
        // Unscheduling does not resume: a paused target keeps its entry and stays paused for
        // whatever it schedules next.
        it->second.paused = wasPaused;
        dropStateIfEmpty(target);
    }
    if (!m_inUpdate)
        sweep();
}

// Unlike unscheduleAllForTarget() this drops the pause as well, because the address may later
// belong to a new object. It runs from ~Object(), so the target is only compared and unlinked,
// never called.
void Scheduler::forgetTarget(Object* target)
{
    for (auto& t : m_timers)
        if (t->target == target)
            t->dead = true;
    for (auto* list : {&m_updates, &m_pendingUpdates})
        for (auto& u : *list)
            if (u->target == target)
                u->dead = true;
    m_targets.erase(target);
    target->m_scheduler = nullptr;
    if (!m_inUpdate)
        sweep();
}

void Scheduler::unscheduleAll()
{
    for (auto& t : m_timers)
        t->dead = true;
    for (auto* list : {&m_updates, &m_pendingUpdates})
        for (auto& u : *list)
            u->dead = true;
    // Pointers are cleared before the map goes, as the map is the only list of linked targets.
    // Pauses are forgotten too.
    for (auto& entry : m_targets)
        entry.first->m_scheduler = nullptr;
    m_targets.clear();
    if (!m_inUpdate)
        sweep();
}

void Scheduler::pauseTarget(Object* target)
{
    // A target with no entry gets one, so the pause applies to what it schedules later.
    if (target)
        stateFor(target, true).paused = true;
}

void Scheduler::resumeTarget(Object* target)
{
    auto it = m_targets.find(target);
    if (it == m_targets.end())
        return;
    it->second.paused = false;
    dropStateIfEmpty(target);
}

bool Scheduler::isTargetPaused(Object* target) const
{
    auto it = m_targets.find(target);
    return it != m_targets.end() && it->second.paused;
}

size_t Scheduler::timerCount(Object* target) const
{
    auto it = m_targets.find(target);
    return it == m_targets.end() ? 0 : it->second.timers;
}

// Exceptions stop here so that the pass goes on to its end. One that escaped would leave
// m_inUpdate set, and each later update() would return at once.
void Scheduler::call(const Callback& callback, float dt)
{
    try
    {
        callback(dt);
    }
    catch (const std::exception& e)
    {
        Log("Scheduler: a scheduled callback threw: %s", e.what());
    }
    catch (...)
    {
        Log("Scheduler: a scheduled callback threw an unknown exception");
    }
}

void Scheduler::runTimer(Timer& timer, double dt)
{
    // Copy the callback: the call may unschedule (and so free) this timer's own state.
    auto fire = [this, &timer](double elapsed) {
        Callback cb = timer.callback;
        ++timer.fired;
        // The count already includes this call: with repeat 2, fired reaches 3 on the third call,
        // which is the last.
        bool last = timer.repeat != kRepeatForever && timer.fired > timer.repeat;
        if (last)
        {
            // Finished before the call, so a callback that reschedules the same key keeps its new timer.
            timer.dead = true;
            auto it = m_targets.find(timer.target);
            if (it != m_targets.end() && it->second.timers > 0)
                --it->second.timers;
            Object* target = timer.target;
            dropStateIfEmpty(target);
        }
        call(cb, static_cast<float>(elapsed));
    };

    timer.elapsed += dt;
    if (timer.waitingDelay)
    {
        // The margin absorbs rounding: a delay of 0.5 s is met at 0.499995.
        if (timer.elapsed + kEpsilon < timer.delay)
            return;
        timer.waitingDelay = false;
        // Time beyond the delay carries over. With delay 0.5, interval 0.2 and a 1.0 s frame, 0.5
        // is left, so the loop below fires twice more and keeps 0.1.
        timer.elapsed = std::max(0.0, timer.elapsed - timer.delay);
        fire(timer.delay);
        if (timer.interval <= 0.0)
            return; // per-frame timers start again on the next frame
    }
    if (timer.interval <= 0.0)
    {
        if (!timer.dead)
        {
            timer.elapsed = 0;
            fire(dt);
        }
        return;
    }
    // A 0.7 s frame on a 0.3 s timer fires twice, passing 0.3 each time, and leaves 0.1. The dead
    // check ends the catch-up when the repeats run out or the callback unschedules its own timer.
    while (!timer.dead && timer.elapsed + kEpsilon >= timer.interval)
    {
        timer.elapsed = std::max(0.0, timer.elapsed - timer.interval);
        fire(timer.interval);
    }
}

void Scheduler::update(float dt)
{
    // A callback that calls update() gets no nested pass.
    if (m_inUpdate)
        return;
    m_inUpdate = true;
    const double frame = std::max(0.0f, dt);

    // Updates scheduled during this frame start on the next one.
    const size_t updates = m_updates.size();
    for (size_t i = 0; i < updates; ++i)
    {
        // The shared pointer keeps the entry alive through its call, whatever happens to the list.
        std::shared_ptr<Update> u = m_updates[i];
        if (u->dead || isTargetPaused(u->target) || (u->bornInFrame && u->bornInFrame == m_frame))
            continue;
        call(u->callback, dt);
    }

    // Counted after the updates have run; timers added by timer callbacks land past this count and
    // are not visited in this pass. Going by index matters, since such a push may reallocate the
    // vector.
    const size_t timers = m_timers.size();
    for (size_t i = 0; i < timers; ++i)
    {
        std::shared_ptr<Timer> t = m_timers[i];
        // Checked just before each timer runs, so a callback that pauses or unschedules a later
        // target takes effect within the same pass.
        if (t->dead || isTargetPaused(t->target) || (t->bornInFrame && t->bornInFrame == m_frame))
            continue;
        runTimer(*t, frame);
    }

    m_inUpdate = false;
    sweep();
}

// Erases dead entries in place, keeping the order of the rest, then merges waiting updates.
// Callers other than update() must check m_inUpdate first.
void Scheduler::sweep()
{
    m_timers.erase(std::remove_if(m_timers.begin(), m_timers.end(),
                                  [](const std::shared_ptr<Timer>& t) { return t->dead; }),
                   m_timers.end());
    m_updates.erase(std::remove_if(m_updates.begin(), m_updates.end(),
                                   [](const std::shared_ptr<Update>& u) { return u->dead; }),
                    m_updates.end());
    for (auto& u : m_pendingUpdates)
    {
        if (u->dead)
            continue;
        // Waiting updates are merged in the order they were scheduled, each after its equals, so
        // the result matches direct insertion.
        auto pos = std::upper_bound(m_updates.begin(), m_updates.end(), u,
                                    [](const std::shared_ptr<Update>& a, const std::shared_ptr<Update>& b) {
                                        return a->priority < b->priority;
                                    });
        m_updates.insert(pos, u);
    }
    m_pendingUpdates.clear();
}

} // namespace engine
