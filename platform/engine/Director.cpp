/*
 * Drives the frame loop from time that callers supply. advance cuts seconds into fixed intervals
 * and passes each to step, which updates the scheduler and then drains the release pool.
 * m_loopRunning gates both, and advance rechecks it before each frame, so a callback that enters
 * the background ends the run.
 */
#include "engine/Director.h"

#include "engine/ReleasePool.h"
#include "engine/Scheduler.h"

#include <algorithm>

namespace engine {

Director* Director::getInstance()
{
    // Lives until the process ends: objects released at exit may still reach the scheduler.
    static Director* director = new Director();
    return director;
}

Director::Director() : m_scheduler(new Scheduler()) {}

void Director::step(float dt)
{
    if (!m_loopRunning || m_inFrame)
        return;
    m_inFrame = true;
    // A negative dt counts as zero, so the total time can't run backwards.
    dt = std::max(0.0f, dt);
    m_totalTime += dt;
    ++m_frames;
    m_scheduler->update(dt);
    m_inFrame = false;
    ReleasePool::getInstance()->drain();
}

void Director::advance(double seconds)
{
    if (!m_loopRunning || seconds <= 0)
        return;
    m_carry += seconds;
    // Tolerate rounding so advance(0.3) at 60 Hz runs exactly 18 frames.
    const double eps = m_interval * 1e-6;
    // At 60 Hz advance(0.025) runs one frame and leaves about 0.0083 in m_carry.
    while (m_loopRunning && m_carry + eps >= m_interval)
    {
        m_carry -= m_interval;
        step(static_cast<float>(m_interval));
    }
    // The tolerance can leave the carry slightly negative.
    if (m_carry < 0)
        m_carry = 0;
}

void Director::setAnimationInterval(double seconds)
{
    if (seconds > 0)
        m_interval = seconds;
}

void Director::enterBackground()
{
    m_loopRunning = false;
    m_carry = 0;
}

void Director::enterForeground()
{
    m_loopRunning = true;
}

void Director::reset()
{
    m_scheduler->unscheduleAll();
    ReleasePool::getInstance()->drain();
    m_carry = 0;
    m_totalTime = 0;
    m_frames = 0;
    m_loopRunning = true;
    m_inFrame = false;
}

} // namespace engine
