/*
 * Checks the frame machinery under the rest of the engine: reference counts and the release pool,
 * how spans of time become frames, the pause in the background, and the real-time loop. Objects
 * that count their own deaths show when the last reference goes. The pool is drained at the end of
 * a frame, so the tests step the director between making an object and looking for its death.
 */
#include "EngineFixture.h"

#include "engine/base/Array.h"
#include "engine/base/FrameLoop.h"
#include "engine/base/Object.h"

#include <vector>

namespace {

// Adds one to an outside counter when destroyed, so the counter has to outlive the object.
struct Counted : engine::Object
{
    explicit Counted(int* deaths) : deaths(deaths) {}
    ~Counted() override { ++*deaths; }
    int* deaths;
};

} // namespace

TEST_F(EngineTest, AutoreleasedObjectsDieAtTheEndOfTheFrame)
{
    int deaths = 0;
    auto* kept = new Counted(&deaths);
    kept->autorelease();
    // Two references now; the drain takes one and leaves the one released by hand below.
    kept->retain(); // somebody holds it
    auto* dropped = new Counted(&deaths);
    dropped->autorelease();
    EXPECT_TRUE(engine::ReleasePool::getInstance()->contains(dropped));
    EXPECT_EQ(deaths, 0);

    director()->step(0.016f);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(kept->retainCount(), 1);
    EXPECT_EQ(engine::ReleasePool::getInstance()->size(), 0u);
    kept->release();
    EXPECT_EQ(deaths, 2);
}

TEST_F(EngineTest, ObjectsAutoreleasedDuringTheDrainWaitForTheNextFrame)
{
    int deaths = 0;
    struct Chain : Counted
    {
        using Counted::Counted;
        // Puts a new object into the pool while the pool is being drained. The first step
        // therefore counts the Chain alone, and the second its successor.
        ~Chain() override { (new Counted(deaths))->autorelease(); }
    };
    (new Chain(&deaths))->autorelease();
    director()->step(0.016f);
    EXPECT_EQ(deaths, 1);
    director()->step(0.016f);
    EXPECT_EQ(deaths, 2);
}

TEST_F(EngineTest, AdvanceRunsFixedFramesAndCarriesTheRemainder)
{
    struct Case
    {
        double interval;
        std::vector<double> advances;
        uint64_t frames;
    };
    // With an interval of 0.1, the 0.25 s gives two frames and carries 0.05, which the next 0.05
    // completes to a third. A span shorter than the interval runs no frame at all.
    const Case cases[] = {
        {1.0 / 60.0, {1.0}, 60},
        {1.0 / 60.0, {0.3}, 18},
        {1.0 / 60.0, {0.01, 0.01, 0.01}, 1}, // 0.03 s: one frame, 0.0133 s carried
        {0.1, {0.25, 0.05}, 3},
        {0.5, {0.2}, 0},
    };
    for (const Case& c : cases)
    {
        // Also drops the remainder of the previous case, which would otherwise add to this one.
        director()->reset();
        director()->setAnimationInterval(c.interval);
        for (double a : c.advances)
            director()->advance(a);
        EXPECT_EQ(director()->getFrameCount(), c.frames) << "interval " << c.interval;
    }
}

TEST_F(EngineTest, BackgroundStopsTheLoopAndForegroundRestartsIt)
{
    int ticks = 0;
    int updates = 0;
    int deaths = 0;
    Counted target(&deaths);
    target.retain(); // the stack owns it; never reaches zero
    scheduler()->schedule([&](float) { ++ticks; }, &target, 0.3f, false, "tick");
    scheduler()->scheduleUpdate(&target, 0, false, [&](float) { ++updates; });
    director()->advance(0.6);
    EXPECT_EQ(ticks, 2);

    director()->enterBackground();
    EXPECT_FALSE(director()->isLoopRunning());
    (new Counted(&deaths))->autorelease();
    director()->advance(10.0);
    // An explicit step is ignored in the background as well, so the counts stay at the 36 frames
    // of the first 0.6 s.
    director()->step(1.0f);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(updates, 36);
    EXPECT_EQ(deaths, 0); // no drain either
    EXPECT_EQ(director()->getFrameCount(), 36u);

    director()->enterForeground();
    EXPECT_TRUE(director()->isLoopRunning());
    director()->advance(0.3);
    EXPECT_EQ(ticks, 3); // picks up where it stopped, no burst for the time away
    EXPECT_EQ(deaths, 1);
    // The target lives on the stack and is gone before TearDown resets the director, so its timers
    // must be removed here.
    scheduler()->unscheduleAllForTarget(&target);
}

TEST_F(EngineTest, ArrayHoldsOneReferencePerEntry)
{
    int deaths = 0;
    auto* array = new engine::Array();
    auto* a = new Counted(&deaths);
    auto* b = new Counted(&deaths);
    array->addObject(a);
    array->addObject(b);
    array->insertObject(a, 0); // twice: two references
    a->release();
    b->release();
    EXPECT_EQ(array->count(), 3u);
    EXPECT_EQ(array->indexOfObject(b), 2u);
    // Takes out one of the two entries for a, so the other still keeps it alive.
    array->removeObject(a);
    EXPECT_EQ(deaths, 0);
    array->removeObjectAtIndex(0);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(array->objectAtIndex(5), nullptr);
    array->release();
    EXPECT_EQ(deaths, 2);
}

TEST_F(EngineTest, FrameLoopStepsWithTheRealElapsedTimeCapped)
{
    using Clock = engine::FrameLoop::Clock;
    Clock::time_point fake{};
    // One entry for each sleep: the fake sleep wakes this much after the due time. The frame
    // callback returns true three times, so the loop sleeps three times and the index stays in
    // range.
    std::vector<std::chrono::milliseconds> lateness = {std::chrono::milliseconds(0), std::chrono::milliseconds(4),
                                                       std::chrono::milliseconds(2000)};
    size_t frame = 0;
    size_t sleeps = 0;
    engine::FrameLoop loop([&] { return fake; }, [&](Clock::time_point due) { fake = due + lateness[sleeps++]; });
    std::vector<double> times;
    unsigned frames = loop.run([&] {
        times.push_back(director()->getTotalTime());
        return frame++ < 3;
    });
    EXPECT_EQ(frames, 3u);
    ASSERT_EQ(times.size(), 4u);
    EXPECT_NEAR(times[1], 1.0 / 60.0, 1e-6);
    EXPECT_NEAR(times[2] - times[1], 1.0 / 60.0 + 0.004, 1e-6);
    EXPECT_NEAR(times[3] - times[2], 0.25, 1e-6); // a two-second stall is one capped frame
}
