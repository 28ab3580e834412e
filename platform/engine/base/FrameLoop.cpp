/*
 * Paces the engine in real time: each pass sleeps until one animation interval after the previous
 * wake-up, measures the time that really went by and hands it to the director's step().
 */
#include "engine/base/FrameLoop.h"

#include "engine/base/Director.h"

#include <algorithm>
#include <thread>

namespace engine {

FrameLoop::FrameLoop()
    : m_now([] { return Clock::now(); }), m_sleepUntil([](Clock::time_point t) { std::this_thread::sleep_until(t); })
{
}

FrameLoop::FrameLoop(NowFn now, SleepFn sleepUntil) : m_now(std::move(now)), m_sleepUntil(std::move(sleepUntil)) {}

unsigned FrameLoop::run(const std::function<bool()>& keepGoing)
{
    Director* d = Director::getInstance();
    unsigned frames = 0;
    Clock::time_point last = m_now();
    while (keepGoing())
    {
        const auto interval = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(d->getAnimationInterval()));
        m_sleepUntil(last + interval);
        Clock::time_point now = m_now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        // With the default cap of 0.25, a 2 s stall advances the engine by 0.25 s; a clock that
        // runs backwards gives 0.
        d->step(static_cast<float>(std::min(std::max(dt, 0.0), m_maxFrame)));
        ++frames;
    }
    return frames;
}

} // namespace engine
