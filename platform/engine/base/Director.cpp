/*
 * Drives the engine one frame at a time and switches scenes between the updates and the draw. Time
 * enters through advance, which cuts it into fixed steps, or directly through step. Scene calls
 * only record a request through setPending, where a later one replaces an earlier one, and
 * applyPendingScene carries it out within a frame. The stack holds one reference per scene, with
 * the running scene on top.
 */
#include "engine/base/Director.h"

#include "engine/actions/ActionManager.h"
#include "engine/base/GLView.h"
#include "engine/base/ReleasePool.h"
#include "engine/nodes/Scene.h"
#include "engine/base/Scheduler.h"
#include "engine/touch/TouchDispatcher.h"

#include <algorithm>

namespace engine {

Director* Director::getInstance()
{
    // Lives until the process ends: objects released at exit may still reach the scheduler.
    static Director* director = new Director();
    return director;
}

Director::Director()
    : m_scheduler(new Scheduler()),
      m_actionManager(new ActionManager()),
      m_touchDispatcher(new TouchDispatcher()),
      m_view(new GLView())
{
}

void Director::step(float dt)
{
    // The m_inFrame check drops a step called from a callback inside the current frame, which
    // would otherwise run updates within updates.
    if (!m_loopRunning || m_inFrame)
        return;
    m_inFrame = true;
    // A negative dt counts as zero, so the total time never runs backwards.
    dt = std::max(0.0f, dt);
    m_totalTime += dt;
    ++m_frames;
    m_scheduler->beginFrame();
    m_actionManager->update(dt);
    m_scheduler->update(dt);
    applyPendingScene();
    if (m_runningScene)
    {
        // Held during the visit, so the scene survives even if a callback drops its last other
        // reference.
        m_runningScene->retain();
        m_runningScene->visit();
        m_runningScene->release();
    }
    m_scheduler->endFrame();
    m_inFrame = false;
    // Drained last, so objects autoreleased during the frame stay alive through its updates and
    // draw.
    ReleasePool::getInstance()->drain();
}

void Director::advance(double seconds)
{
    if (!m_loopRunning || seconds <= 0)
        return;
    m_carry += seconds;
    // Tolerate rounding so advance(0.3) at 60 Hz runs exactly 18 frames.
    const double eps = m_interval * 1e-6;
    // At 60 Hz, advance(0.04) runs two frames and carries about 0.0067 s. The loop flag is checked
    // each time because a frame may send the app to the background.
    while (m_loopRunning && m_carry + eps >= m_interval)
    {
        m_carry -= m_interval;
        step(static_cast<float>(m_interval));
    }
    // The tolerance can take the carry slightly below zero, which would otherwise count against
    // the next call.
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
    // Drops the partial frame, so the loop starts with no leftover time after coming back.
    m_carry = 0;
}

void Director::enterForeground()
{
    m_loopRunning = true;
}

void Director::setPending(PendingOp op, Scene* scene)
{
    // The new scene is retained before the old request is released, so asking for the same scene
    // twice cannot destroy it in between.
    if (scene)
        scene->retain();
    if (m_pendingScene)
        m_pendingScene->release();
    m_pendingScene = scene;
    m_pendingOp = op;
}

void Director::runWithScene(Scene* scene)
{
    replaceScene(scene);
}

void Director::replaceScene(Scene* scene)
{
    if (scene)
        setPending(PendingOp::Replace, scene);
}

void Director::pushScene(Scene* scene)
{
    if (scene)
        setPending(PendingOp::Push, scene);
}

void Director::popScene()
{
    setPending(PendingOp::Pop, nullptr);
}

void Director::applyPendingScene()
{
    if (m_pendingOp == PendingOp::None)
        return;
    PendingOp op = m_pendingOp;
    Scene* next = m_pendingScene; // holds the reference taken in setPending
    // Cleared before the scene callbacks run, so a switch requested from onExit or onEnter is kept
    // for the next frame instead of being wiped.
    m_pendingOp = PendingOp::None;
    m_pendingScene = nullptr;

    Scene* old = m_runningScene;
    if (old)
    {
        old->onExit();
        // A push leaves the old scene on the stack, without cleanup and with its reference, so a
        // later pop can enter it again.
        if (op != PendingOp::Push)
        {
            old->cleanup();
            m_stack.pop_back();
            m_runningScene = m_stack.empty() ? nullptr : m_stack.back();
            old->release();
        }
    }
    if (op == PendingOp::Replace || op == PendingOp::Push)
    {
        // The stack takes over the reference from setPending, so there is no further retain.
        m_stack.push_back(next);
        m_runningScene = next;
    }
    if (m_runningScene)
    {
        // After a pop this is the scene below, which gets the same enter callbacks as a new one.
        m_runningScene->onEnter();
        m_runningScene->onEnterTransitionDidFinish();
    }
}

Size Director::getWinSize() const
{
    return m_view->getDesignResolutionSize();
}

Size Director::getVisibleSize() const
{
    return m_view->getVisibleSize();
}

Point Director::getVisibleOrigin() const
{
    return m_view->getVisibleOrigin();
}

Point Director::convertToGL(const Point& view) const
{
    return m_view->viewToWorld(view);
}

Point Director::convertToUI(const Point& world) const
{
    return m_view->worldToView(world);
}

void Director::reset()
{
    // Releases a waiting scene and leaves no request behind.
    setPending(PendingOp::None, nullptr);
    if (m_runningScene)
    {
        m_runningScene->onExit();
        m_runningScene->cleanup();
    }
    // Covers the running scene as well, since it is the top entry; scenes further down are
    // released without exit or cleanup calls here.
    for (Scene* s : m_stack)
        s->release();
    m_stack.clear();
    m_runningScene = nullptr;
    m_touchDispatcher->removeAllDelegates();
    m_actionManager->removeAllActions();
    m_scheduler->unscheduleAll();
    // Comes after the removals above, so objects they autoreleased are freed as well.
    ReleasePool::getInstance()->drain();
    m_view->reset();
    m_carry = 0;
    m_totalTime = 0;
    m_frames = 0;
    m_loopRunning = true;
    m_inFrame = false;
    m_displayStats = false;
}

} // namespace engine
