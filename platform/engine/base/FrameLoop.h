#pragma once
// Drives the director from a real clock (the demo's 60 Hz loop): one step per frame
// interval, sleeping until the next frame is due, with the real elapsed time as dt
// (capped so a stall does not become one huge frame). The clock and the sleep are
// injectable so the loop itself can be tested without waiting.

#include <chrono>
#include <functional>

namespace engine {

class FrameLoop
{
public:
    using Clock = std::chrono::steady_clock;
    using NowFn = std::function<Clock::time_point()>;
    using SleepFn = std::function<void(Clock::time_point)>;

    FrameLoop();
    FrameLoop(NowFn now, SleepFn sleepUntil);

    // Runs frames while keepGoing() is true; returns the number of frames run.
    unsigned run(const std::function<bool()>& keepGoing);
    void setMaxFrameTime(double seconds) { m_maxFrame = seconds; }

private:
    NowFn m_now;
    SleepFn m_sleepUntil;
    double m_maxFrame = 0.25;
};

} // namespace engine
