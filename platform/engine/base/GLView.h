#pragma once
// The window, headless. The frame size is the window in pixels; the design size is what
// scenes lay out in. Show-all scales the design uniformly to fit inside the frame and
// centres it (letterbox). The scissor (clip) state, in design points, is recorded.

#include "engine/base/Geometry.h"

#include <vector>

namespace engine {

class GLView
{
public:
    enum class Policy
    {
        ShowAll,
        ExactFit,
        NoBorder,
    };

    struct ScissorEvent
    {
        bool enabled;
        Rect rect;
    };

    GLView();

    void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return m_frame; }
    void setDesignResolutionSize(float width, float height, Policy policy);
    const Size& getDesignResolutionSize() const { return m_design; }
    Policy getPolicy() const { return m_policy; }
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    // Where the design area lands in the window, in pixels (origin bottom-left).
    const Rect& getViewPortRect() const { return m_viewport; }
    Size getVisibleSize() const;
    Point getVisibleOrigin() const;

    // Window pixels (top-left, y down) to design points (bottom-left, y up) and back.
    Point viewToWorld(const Point& view) const;
    Point worldToView(const Point& world) const;

    void setScissorEnabled(bool on);
    void setScissorInPoints(float x, float y, float w, float h);
    bool isScissorEnabled() const { return m_scissorOn; }
    const Rect& getScissorRect() const { return m_scissor; }
    const std::vector<ScissorEvent>& getScissorLog() const { return m_log; }
    void clearScissorLog() { m_log.clear(); }

    void reset();

private:
    void update();
    Size m_frame;
    Size m_design;
    Policy m_policy = Policy::ShowAll;
    float m_scaleX = 1;
    float m_scaleY = 1;
    Rect m_viewport;
    bool m_scissorOn = false;
    Rect m_scissor;
    std::vector<ScissorEvent> m_log;
};

} // namespace engine
