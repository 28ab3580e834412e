/*
 * Converts between window pixels and design points. A change of frame, design size or policy ends
 * in update(), which derives the scales and the viewport that the conversions read, so these stay
 * in step. Scissor state is separate: it is stored and logged, and takes no part in the
 * conversions.
 */
#include "engine/base/GLView.h"

#include <algorithm>

namespace engine {

GLView::GLView()
{
    reset();
}

void GLView::reset()
{
    m_frame = Size(640, 960);
    m_design = Size(640, 960);
    m_policy = Policy::ShowAll;
    m_scissorOn = false;
    m_scissor = Rect();
    m_log.clear();
    update();
}

void GLView::setFrameSize(float width, float height)
{
    if (width <= 0 || height <= 0)
        return;
    m_frame = Size(width, height);
    update();
}

void GLView::setDesignResolutionSize(float width, float height, Policy policy)
{
    // A zero here would make update() divide by zero, so the old size and policy stay.
    if (width <= 0 || height <= 0)
        return;
    m_design = Size(width, height);
    m_policy = policy;
    update();
}

void GLView::update()
{
    float sx = m_frame.width / m_design.width;
    float sy = m_frame.height / m_design.height;
    switch (m_policy)
    {
    case Policy::ShowAll:
        // A 640x960 frame with a 320x240 design gives 2 and 4; the smaller, 2, yields a 640x480
        // viewport at (0, 240).
        sx = sy = std::min(sx, sy);
        break;
    case Policy::NoBorder:
        sx = sy = std::max(sx, sy);
        break;
    case Policy::ExactFit:
        break;
    }
    m_scaleX = sx;
    m_scaleY = sy;
    float w = m_design.width * sx;
    float h = m_design.height * sy;
    m_viewport = Rect((m_frame.width - w) / 2, (m_frame.height - h) / 2, w, h);
}

Size GLView::getVisibleSize() const
{
    if (m_policy == Policy::NoBorder)
        return Size(m_frame.width / m_scaleX, m_frame.height / m_scaleY);
    return m_design;
}

Point GLView::getVisibleOrigin() const
{
    if (m_policy == Policy::NoBorder)
    {
        // With a 640x960 frame and a 320x240 design the scale is 4, so 160x240 points are visible,
        // starting at (80, 0).
        Size v = getVisibleSize();
        return Point((m_design.width - v.width) / 2, (m_design.height - v.height) / 2);
    }
    return Point();
}

Point GLView::viewToWorld(const Point& view) const
{
    float px = view.x;
    // The flip comes first because the viewport is measured from the bottom of the frame.
    float py = m_frame.height - view.y;
    return Point((px - m_viewport.origin.x) / m_scaleX, (py - m_viewport.origin.y) / m_scaleY);
}

Point GLView::worldToView(const Point& world) const
{
    float px = world.x * m_scaleX + m_viewport.origin.x;
    float py = world.y * m_scaleY + m_viewport.origin.y;
    return Point(px, m_frame.height - py);
}

void GLView::setScissorEnabled(bool on)
{
    m_scissorOn = on;
    m_log.push_back({on, m_scissor});
}

void GLView::setScissorInPoints(float x, float y, float w, float h)
{
    m_scissor = Rect(x, y, w, h);
    // While clipping is off the rectangle is kept but not logged; setScissorEnabled(true) logs it
    // later.
    if (m_scissorOn)
        m_log.push_back({true, m_scissor});
}

} // namespace engine
