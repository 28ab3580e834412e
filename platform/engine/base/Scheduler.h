#pragma once
// Timers and per-frame updates driven by the director's frame clock (never the wall clock).
//
// A repeating 0.3 s callback from any module:
//
//     engine::Scheduler* s = engine::Director::getInstance()->getScheduler();
//     s->schedule(&MyObject::Tick, this, 0.3f, engine::Scheduler::kRepeatForever, 0.0f, false);
//     // or with a std::function and a key:
//     s->schedule([this](float dt) { Tick(dt); }, this, 0.3f, engine::Scheduler::kRepeatForever,
//                 0.0f, false, "tick");
//     ...
//     s->unschedule(&MyObject::Tick, this);     // or s->unschedule("tick", this)
//     s->unscheduleAllForTarget(this);
//
// The target is any engine::Object (a node or not). The first call comes one interval
// after scheduling (or after `delay` when delay > 0); then every `interval` seconds.
// `repeat` counts the calls after the first: 0 fires once, kRepeatForever never stops.
// A one-shot with delay 0 runs on the next frame (never in the frame that scheduled it).
// Time is accumulated exactly, so a 0.3 s timer fires on every 0.3 s of frame time
// without drift; a frame longer than the interval fires the timer once per interval passed.
// A throwing callback is caught and logged; the frame loop goes on.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace engine {

class Object;

class Scheduler
{
public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned kRepeatForever = 0xFFFFFFFFu;
    // Lowest priority value first for per-frame updates; system updates (actions) use this.
    static constexpr int kSystemPriority = -0x7FFFFFFF;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Interval timer identified by (target, key). Scheduling the same pair again replaces it.
    // `paused` sets the target's state when it has nothing scheduled yet; otherwise the
    // target keeps its current state (see pauseTarget).
    void schedule(Callback callback, Object* target, float interval, unsigned repeat, float delay,
                  bool paused, const std::string& key);
    // Repeats forever, no delay.
    void schedule(Callback callback, Object* target, float interval, bool paused, const std::string& key);
    void scheduleOnce(Callback callback, Object* target, float delay, const std::string& key);

    // Member-function forms: the key is the member itself.
    template <class T>
    void schedule(void (T::*selector)(float), T* target, float interval, unsigned repeat, float delay,
                  bool paused)
    {
        schedule([target, selector](float dt) { (target->*selector)(dt); }, target, interval, repeat,
                 delay, paused, keyOf(selector));
    }
    template <class T>
    void schedule(void (T::*selector)(float), T* target, float interval, bool paused)
    {
        schedule(selector, target, interval, kRepeatForever, 0.0f, paused);
    }
    template <class T>
    void scheduleOnce(void (T::*selector)(float), T* target, float delay)
    {
        schedule(selector, target, 0.0f, 0, delay, false);
    }
    template <class T>
    void unschedule(void (T::*selector)(float), T* target)
    {
        unschedule(keyOf(selector), target);
    }
    template <class T>
    bool isScheduled(void (T::*selector)(float), T* target) const
    {
        return isScheduled(keyOf(selector), target);
    }

    void unschedule(const std::string& key, Object* target);
    bool isScheduled(const std::string& key, Object* target) const;

    // Per-frame update(dt): lower priority first, equal priorities in scheduling order.
    // Without a callback the target's virtual Object::update is called.
    void scheduleUpdate(Object* target, int priority, bool paused, Callback callback = nullptr);
    void unscheduleUpdate(Object* target);
    bool isUpdateScheduled(Object* target) const;

    // Timers, then updates, of the target.
    void unscheduleAllForTarget(Object* target);
    void unscheduleAll();

    // A paused target's timers and updates keep their progress and do not run. Pausing a
    // target that has nothing scheduled yet is remembered for what it schedules later.
    void pauseTarget(Object* target);
    void resumeTarget(Object* target);
    bool isTargetPaused(Object* target) const;

    // Number of live timers (updates excluded) of a target; for tests and diagnostics.
    size_t timerCount(Object* target) const;

    // One frame of dt seconds: updates first, then timers, each in a stable order.
    void update(float dt);
    // The director brackets each frame so that whatever is scheduled during it (from an
    // action's callback before update, or a scene's enter after it) starts on the next frame.
    void beginFrame();
    void endFrame();

    // Called by a dying Object: its timers are dropped and never called again.
    void forgetTarget(Object* target);

    template <class T>
    static std::string keyOf(void (T::*selector)(float))
    {
        std::string key = "member:";
        key += typeid(T).name();
        key += ':';
        key.append(reinterpret_cast<const char*>(&selector), sizeof selector);
        return key;
    }

private:
    struct Timer;
    struct Update;
    struct TargetState
    {
        bool paused = false;
        size_t timers = 0;
        bool hasUpdate = false;
    };

    TargetState& stateFor(Object* target, bool pausedIfNew);
    void dropStateIfEmpty(Object* target);
    void sweep();
    void runTimer(Timer& timer, double dt);
    void call(const Callback& callback, float dt);

    std::vector<std::shared_ptr<Timer>> m_timers;
    std::vector<std::shared_ptr<Update>> m_updates;
    std::vector<std::shared_ptr<Update>> m_pendingUpdates;
    std::unordered_map<Object*, TargetState> m_targets;
    bool m_inUpdate = false;
    bool m_frameOpen = false;
    uint64_t m_frame = 0;
    uint64_t m_sequence = 0;
};

} // namespace engine
