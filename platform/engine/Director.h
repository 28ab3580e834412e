#pragma once
// The director owns the frame loop. Nothing here reads the wall clock: tests (and the
// demo's 60 Hz driver) call step(dt) for one frame or advance(seconds) for as many
// fixed-interval frames as fit. One frame runs, in order: per-frame updates and timers
// (actions ride on a system update), the pending scene switch, the draw pass, and the
// release-pool drain.
//
// In the background the loop is stopped: step and advance do nothing (no updates, no
// timers, no drain) until enterForeground.

#include <cstdint>

namespace engine {

class Scheduler;

class Director
{
public:
    static Director* getInstance();

    Scheduler* getScheduler() const { return m_scheduler; }

    // One frame of dt seconds. Ignored while the loop is stopped.
    void step(float dt);
    // Runs frames of getAnimationInterval() seconds; a remainder shorter than one frame is
    // carried into the next call, so advance(0.1) ten times equals advance(1.0).
    void advance(double seconds);

    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return m_interval; }

    // App lifecycle: the frame loop stops in the background and restarts in the foreground.
    void enterBackground();
    void enterForeground();
    bool isLoopRunning() const { return m_loopRunning; }

    double getTotalTime() const { return m_totalTime; }
    uint64_t getFrameCount() const { return m_frames; }
    bool isInFrame() const { return m_inFrame; }

    // Back to a fresh state for tests: timers dropped, pool drained, clock at zero, loop running.
    void reset();

private:
    Director();
    Scheduler* m_scheduler;
    double m_interval = 1.0 / 60.0;
    double m_carry = 0;
    double m_totalTime = 0;
    uint64_t m_frames = 0;
    bool m_loopRunning = true;
    bool m_inFrame = false;
};

} // namespace engine
