/*
 * Checks when timers and per-frame updates fire, mostly by comparing the frame numbers a probe
 * object records with the expected ones. Callbacks are registered under a target, then the
 * director is stepped once or advanced by a span of seconds, and the records are compared. Many
 * probes are locals whose address the scheduler holds, so their registrations have to be gone
 * before the test body returns. Other cases cover pausing, replacing timers, and callbacks that
 * remove timers, release their target or throw.
 */
#include "EngineFixture.h"

#include "engine/base/Object.h"

#include <stdexcept>
#include <string>
#include <vector>

using engine::Scheduler;

namespace {

// Timer target that records the frame number of each call, so a test can check when a callback ran
// and not just how often.
struct Probe : engine::Object
{
    std::vector<uint64_t> frames;
    std::vector<float> dts;
    void Tick(float dt)
    {
        frames.push_back(engine::Director::getInstance()->getFrameCount());
        dts.push_back(dt);
    }
    // The offset of 1000000 keeps these entries apart from Tick's in the same list: a call on
    // frame 1 is stored as 1000001.
    void Other(float) { frames.push_back(1000000 + engine::Director::getInstance()->getFrameCount()); }
    void update(float) override { frames.push_back(engine::Director::getInstance()->getFrameCount()); }
};

struct TimerCase
{
    const char* name;
    float interval;
    // Calls after the first one, so 0 means a single call and 2 means three.
    unsigned repeat;
    // When not zero, it takes the place of the first interval: delay 0.5 with interval 1 fires at
    // frames 30, 90 and 150.
    float delay;
    double run;                    // seconds advanced at 60 Hz
    std::vector<uint64_t> expected; // frames on which the callback ran
};

} // namespace

class SchedulerTimers : public EngineTest, public ::testing::WithParamInterface<TimerCase>
{
};

TEST_P(SchedulerTimers, FiresOnTheExpectedFrames)
{
    const TimerCase& c = GetParam();
    Probe probe;
    // The last argument is the paused flag; false starts the timer at once.
    scheduler()->schedule(&Probe::Tick, &probe, c.interval, c.repeat, c.delay, false);
    director()->advance(c.run);
    EXPECT_EQ(probe.frames, c.expected);
    // The probe is a local, so timers that repeat forever must be removed before it is destroyed.
    scheduler()->unscheduleAllForTarget(&probe);
}

// The expected frames are seconds times 60, so 0.3 s is 18 frames. The lambda turns each case name
// into part of the test name, so names must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, SchedulerTimers,
    ::testing::Values(
        // The 0.3 s dispatcher tick: frame 18, 36, 54 at 60 Hz, no drift.
        TimerCase{"tick_0_3", 0.3f, Scheduler::kRepeatForever, 0.0f, 1.0, {18, 36, 54}},
        TimerCase{"tick_0_3_long", 0.3f, Scheduler::kRepeatForever, 0.0f, 3.0,
                  {18, 36, 54, 72, 90, 108, 126, 144, 162, 180}},
        // Every second, first call one interval later.
        TimerCase{"every_second", 1.0f, Scheduler::kRepeatForever, 0.0f, 3.5, {60, 120, 180}},
        // Interval 5, repeat 0, delay 0.2: fires once, after the delay.
        TimerCase{"once_after_delay", 5.0f, 0, 0.2f, 20.0, {12}},
        // Delay then two repeats at the interval.
        TimerCase{"delay_then_repeats", 1.0f, 2, 0.5f, 10.0, {30, 90, 150}},
        TimerCase{"one_shot_half_second", 0.0f, 0, 0.5f, 2.0, {30}},
        // Delay 0 one-shot: the next frame.
        TimerCase{"next_frame", 0.0f, 0, 0.0f, 0.1, {1}},
        // Interval 0: every frame.
        TimerCase{"every_frame", 0.0f, Scheduler::kRepeatForever, 0.0f, 4.0 / 60.0, {1, 2, 3, 4}},
        TimerCase{"every_frame_three", 0.0f, 2, 0.0f, 0.2, {1, 2, 3}}),
    [](const ::testing::TestParamInfo<TimerCase>& i) { return std::string(i.param.name); });

TEST_F(EngineTest, LongFrameFiresOncePerIntervalPassed)
{
    Probe probe;
    scheduler()->schedule(&Probe::Tick, &probe, 0.3f, false);
    director()->step(1.0f);
    // One second holds three whole intervals of 0.3 s and leaves 0.1 s over. That rest is carried
    // on, so the next 0.2 s completes a fourth.
    EXPECT_EQ(probe.frames.size(), 3u);
    director()->step(0.2f);
    EXPECT_EQ(probe.frames.size(), 4u); // 1.2 s in total
    scheduler()->unscheduleAllForTarget(&probe);
}

TEST_F(EngineTest, NextFrameFromInsideAFrameWaitsForTheFollowingFrame)
{
    Probe probe;
    scheduler()->scheduleOnce(
        [&](float) {
            probe.frames.push_back(frame());
            // Added while frame 1 is being processed. It is due at once but must not run until
            // frame 2, or a callback that keeps rescheduling itself could hold up the frame.
            scheduler()->scheduleOnce([&](float) { probe.frames.push_back(frame()); }, &probe, 0.0f, "inner");
        },
        &probe, 0.0f, "outer");
    director()->step(0.016f);
    EXPECT_EQ(probe.frames, (std::vector<uint64_t>{1}));
    director()->step(0.016f);
    EXPECT_EQ(probe.frames, (std::vector<uint64_t>{1, 2}));
    director()->step(0.016f);
    EXPECT_EQ(probe.frames.size(), 2u);
    // Finished one-shots remove themselves, so no unscheduling is needed before the probe goes.
    EXPECT_EQ(scheduler()->timerCount(&probe), 0u);
}

TEST_F(EngineTest, PauseKeepsProgressAndResumeContinues)
{
    Probe probe;
    scheduler()->schedule(&Probe::Tick, &probe, 1.0f, false);
    director()->advance(0.5);
    scheduler()->pauseTarget(&probe);
    EXPECT_TRUE(scheduler()->isTargetPaused(&probe));
    director()->advance(5.0);
    EXPECT_TRUE(probe.frames.empty());
    scheduler()->resumeTarget(&probe);
    director()->advance(0.5);
    // 30 frames before the pause, 300 during it and 30 after make 360. The half second gathered
    // before the pause still counts; the paused time does not.
    EXPECT_EQ(probe.frames, (std::vector<uint64_t>{360}));
    scheduler()->unscheduleAllForTarget(&probe);
}

TEST_F(EngineTest, PausedTargetsStayPausedForWhatTheyScheduleLater)
{
    Probe probe;
    // Nothing is scheduled for the target yet. The pause is remembered and overrides the false
    // passed for the paused flag below.
    scheduler()->pauseTarget(&probe);
    scheduler()->schedule(&Probe::Tick, &probe, 0.0f, false);
    scheduler()->scheduleUpdate(&probe, 0, false);
    director()->advance(1.0);
    EXPECT_TRUE(probe.frames.empty());
    scheduler()->resumeTarget(&probe);
    director()->step(0.01f);
    EXPECT_EQ(probe.frames.size(), 2u); // update and timer
    scheduler()->unscheduleAllForTarget(&probe);

    Probe starts;
    // Here the pause comes from the flag itself, and resuming the target lifts it in the same way.
    scheduler()->schedule(&Probe::Tick, &starts, 0.0f, true);
    director()->advance(1.0);
    EXPECT_TRUE(starts.frames.empty());
    scheduler()->resumeTarget(&starts);
    director()->step(0.01f);
    EXPECT_EQ(starts.frames.size(), 1u);
    scheduler()->unscheduleAllForTarget(&starts);
}

TEST_F(EngineTest, UnscheduleOneOrAllForATarget)
{
    Probe a, b;
    scheduler()->schedule(&Probe::Tick, &a, 0.0f, false);
    scheduler()->schedule(&Probe::Other, &a, 0.0f, false);
    scheduler()->schedule([&](float) { b.frames.push_back(frame()); }, &b, 0.0f, false, "b");
    EXPECT_TRUE(scheduler()->isScheduled(&Probe::Tick, &a));
    EXPECT_EQ(scheduler()->timerCount(&a), 2u);

    // Timers are told apart by method as well as target, so Other keeps running on the same probe.
    scheduler()->unschedule(&Probe::Tick, &a);
    EXPECT_FALSE(scheduler()->isScheduled(&Probe::Tick, &a));
    EXPECT_TRUE(scheduler()->isScheduled(&Probe::Other, &a));
    director()->step(0.01f);
    EXPECT_EQ(a.frames, (std::vector<uint64_t>{1000001}));

    scheduler()->unscheduleAllForTarget(&a);
    director()->step(0.01f);
    EXPECT_EQ(a.frames.size(), 1u);
    EXPECT_EQ(b.frames.size(), 2u); // another target is untouched
    scheduler()->unschedule("b", &b);
    director()->step(0.01f);
    EXPECT_EQ(b.frames.size(), 2u);
}

TEST_F(EngineTest, RescheduleReplacesTheTimer)
{
    Probe probe;
    scheduler()->schedule(&Probe::Tick, &probe, 1.0f, false);
    director()->advance(0.9);
    // The same method and target replace the timer and drop its 0.9 s of progress. Had that been
    // kept, 0.9 + 1.5 = 2.4 s would already have passed the new 2 s interval.
    scheduler()->schedule(&Probe::Tick, &probe, 2.0f, false);
    EXPECT_EQ(scheduler()->timerCount(&probe), 1u);
    director()->advance(1.5);
    EXPECT_TRUE(probe.frames.empty());
    director()->advance(0.5);
    EXPECT_EQ(probe.frames.size(), 1u);
    scheduler()->unscheduleAllForTarget(&probe);
}

TEST_F(EngineTest, CallbacksMayUnscheduleThemselvesAndOthers)
{
    Probe a, b;
    int calls = 0;
    scheduler()->schedule(
        [&](float) {
            ++calls;
            // Removes the timer whose callback is running right now, so the scheduler must cope
            // with its lists changing in the middle of a pass.
            scheduler()->unscheduleAllForTarget(&a);
            scheduler()->unscheduleAllForTarget(&b);
        },
        &a, 0.0f, false, "a");
    scheduler()->schedule([&](float) { b.frames.push_back(frame()); }, &b, 0.0f, false, "b");
    director()->step(0.01f);
    director()->step(0.01f);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(b.frames.empty()); // removed before its turn in the same frame
}

TEST_F(EngineTest, TargetReleasedInsideItsOwnCallbackIsNeverCalledAgain)
{
    auto* doomed = new Probe();
    int calls = 0;
    scheduler()->schedule([&, doomed](float) {
        ++calls;
        doomed->release(); // last reference
    }, doomed, 0.0f, false, "first");
    // A second timer on the same target, due in the same frame. It must be dropped too, since Tick
    // would write into a destroyed probe.
    scheduler()->schedule(&Probe::Tick, doomed, 0.0f, false);
    director()->step(0.01f);
    director()->step(0.01f);
    EXPECT_EQ(calls, 1);
}

TEST_F(EngineTest, UpdatesRunByPriorityThenSchedulingOrder)
{
    std::vector<std::string> order;
    Probe a, b, c, d;
    scheduler()->scheduleUpdate(&a, 5, false, [&](float) { order.push_back("a5"); });
    scheduler()->scheduleUpdate(&b, -1, false, [&](float) { order.push_back("b-1"); });
    scheduler()->scheduleUpdate(&c, 5, false, [&](float) { order.push_back("c5"); });
    scheduler()->scheduleUpdate(&d, Scheduler::kSystemPriority, false, [&](float) { order.push_back("sys"); });
    scheduler()->schedule([&](float) { order.push_back("timer"); }, &a, 0.0f, false, "t");
    director()->step(0.01f);
    // Lower priorities run first, equal ones in scheduling order (a before c), and timers come
    // after the updates.
    EXPECT_EQ(order, (std::vector<std::string>{"sys", "b-1", "a5", "c5", "timer"}));

    order.clear();
    // Takes away only the update; the timer registered under the same target still fires below.
    scheduler()->unscheduleUpdate(&a);
    EXPECT_FALSE(scheduler()->isUpdateScheduled(&a));
    director()->step(0.01f);
    EXPECT_EQ(order, (std::vector<std::string>{"sys", "b-1", "c5", "timer"}));
    for (Probe* p : {&a, &b, &c, &d})
        scheduler()->unscheduleAllForTarget(p);
}

TEST_F(EngineTest, VirtualUpdateWhenNoCallbackGiven)
{
    Probe probe;
    // With no callback given, the scheduler calls the target's virtual update, which records the
    // frame.
    scheduler()->scheduleUpdate(&probe, 0, false);
    director()->advance(3.0 / 60.0);
    EXPECT_EQ(probe.frames, (std::vector<uint64_t>{1, 2, 3}));
    scheduler()->unscheduleUpdate(&probe);
}

TEST_F(EngineTest, ThrowingCallbackIsContainedAndKeepsTicking)
{
    Probe probe, other;
    int thrown = 0;
    scheduler()->schedule([&](float) {
        ++thrown;
        throw std::runtime_error("boom");
    }, &probe, 0.3f, false, "throws");
    scheduler()->schedule(&Probe::Tick, &other, 0.3f, false);
    // 0.9 s holds three intervals. The exception must neither leave advance, nor cancel the
    // throwing timer, nor keep the other target from its turn.
    director()->advance(0.9);
    EXPECT_EQ(thrown, 3);
    EXPECT_EQ(other.frames.size(), 3u);
    scheduler()->unscheduleAll();
}
