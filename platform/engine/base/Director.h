#pragma once
// The director owns the frame loop, the running scene and the engine services.
//
// Nothing here reads the wall clock: tests (and the demo's 60 Hz driver) call step(dt)
// for one frame or advance(seconds) for as many fixed-interval frames as fit. One frame
// runs, in order: actions, per-frame updates and timers, the pending scene switch, the
// draw pass (visit of the running scene), and the release-pool drain.
//
// Scene switches are deferred to the frame after the call. A replace runs: (1) the old
// scene leaves the stage while it is still the running scene, (2) it is cleaned up and
// released, (3) the new scene becomes the running scene, (4) the new scene enters the stage.
//
// In the background the loop is stopped: step and advance do nothing (no actions, timers,
// scene switch or drain) until enterForeground.
//
// A repeating 0.3 s callback (see Scheduler.h):
//     Director::getInstance()->getScheduler()->schedule(&MyObject::Tick, this, 0.3f,
//         Scheduler::kRepeatForever, 0.0f, false);

#include "engine/base/Geometry.h"

#include <cstdint>
#include <vector>

namespace engine {

class ActionManager;
class GLView;
class Scene;
class Scheduler;
class TouchDispatcher;

class Director
{
public:
    static Director* getInstance();

    Scheduler* getScheduler() const { return m_scheduler; }
    ActionManager* getActionManager() const { return m_actionManager; }
    TouchDispatcher* getTouchDispatcher() const { return m_touchDispatcher; }
    GLView* getGLView() const { return m_view; }

    // One frame of dt seconds. Ignored while the loop is stopped.
    void step(float dt);
    // Runs frames of getAnimationInterval() seconds; a remainder shorter than one frame is
    // carried into the next call, so advance(0.1) ten times equals advance(1.0).
    void advance(double seconds);
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return m_interval; }
    // The frame-statistics overlay; headless, only the switch is kept.
    void setDisplayStats(bool on) { m_displayStats = on; }
    bool isDisplayStats() const { return m_displayStats; }

    // App lifecycle: the frame loop stops in the background and restarts in the foreground.
    void enterBackground();
    void enterForeground();
    bool isLoopRunning() const { return m_loopRunning; }

    double getTotalTime() const { return m_totalTime; }
    uint64_t getFrameCount() const { return m_frames; }

    // Scenes. All switches happen on the next frame.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    // Back to the scene below; popping the last scene leaves no running scene.
    void popScene();
    Scene* getRunningScene() const { return m_runningScene; }
    bool hasPendingScene() const { return m_pendingOp != PendingOp::None; }
    size_t getSceneStackSize() const { return m_stack.size(); }

    // Design size (what scenes lay out in) and the window.
    Size getWinSize() const;
    Size getVisibleSize() const;
    Point getVisibleOrigin() const;
    // Window pixels (top-left, y down) to design points and back.
    Point convertToGL(const Point& view) const;
    Point convertToUI(const Point& world) const;

    // Back to a fresh state for tests: scenes ended, touch handlers, actions and timers
    // dropped, pool drained, clock at zero, loop running, window 640x960 show-all.
    void reset();

private:
    enum class PendingOp
    {
        None,
        Replace,
        Push,
        Pop,
    };

    Director();
    void applyPendingScene();
    void setPending(PendingOp op, Scene* scene);

    Scheduler* m_scheduler;
    ActionManager* m_actionManager;
    TouchDispatcher* m_touchDispatcher;
    GLView* m_view;
    double m_interval = 1.0 / 60.0;
    double m_carry = 0;
    double m_totalTime = 0;
    uint64_t m_frames = 0;
    bool m_loopRunning = true;
    bool m_inFrame = false;
    bool m_displayStats = false;

    Scene* m_runningScene = nullptr;
    std::vector<Scene*> m_stack;
    PendingOp m_pendingOp = PendingOp::None;
    Scene* m_pendingScene = nullptr;
};

} // namespace engine
