/*
 * Scrolls by moving a container node under a fixed view rectangle. A claimed touch becomes a drag
 * once it has travelled far enough; each further move goes through setContentOffset, which
 * positions the container and then calls didScroll, the hook for the delegate and subclasses.
 * Until initWithViewSize has set a container, the overridden child and size methods act on the
 * view itself.
 */
#include "engine/ui/ScrollView.h"

#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/ui/ScrollViewDelegate.h"
#include "engine/touch/Touch.h"
#include "engine/touch/TouchDispatcher.h"

#include <algorithm>
#include <cmath>

namespace engine {

ScrollView* ScrollView::create(const Size& viewSize, Node* container)
{
    auto* s = new ScrollView();
    if (!s->initWithViewSize(viewSize, container))
    {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

ScrollView::~ScrollView()
{
    if (m_container)
        m_container->release();
}

bool ScrollView::init()
{
    return initWithViewSize(Size(200, 200), nullptr);
}

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container)
{
    Layer::init();
    ignoreAnchorPointForPosition(false);
    m_anchor = Point(0, 0);
    m_touchEnabled = true;
    m_touchPriority = 0;
    if (!container)
    {
        container = Layer::create();
        container->ignoreAnchorPointForPosition(false);
        container->setAnchorPoint(Point(0, 0));
        container->Node::setContentSize(viewSize);
    }
    setContainer(container);
    setViewSize(viewSize);
    return true;
}

void ScrollView::setContainer(Node* container)
{
    // Null is ignored, so a view that has a container never loses it without getting another.
    if (!container || container == m_container)
        return;
    // Retained before the old container goes, in case the new one is kept alive only from inside
    // it.
    container->retain();
    if (m_container)
    {
        removeChild(m_container, true);
        m_container->release();
    }
    m_container = container;
    container->ignoreAnchorPointForPosition(false);
    container->setAnchorPoint(Point(0, 0));
    addChildDirect(container, 0, kInvalidTag);
    container->setPosition(0, 0);
}

void ScrollView::addChild(Node* child, int zOrder, int tag)
{
    // The container itself is excepted, as it cannot become its own child.
    if (m_container && child != m_container)
        m_container->addChild(child, zOrder, tag);
    else
        Layer::addChild(child, zOrder, tag);
}

void ScrollView::removeAllChildrenWithCleanup(bool cleanup)
{
    // The children added to the view are the container's; the container itself stays.
    if (m_container)
        m_container->removeAllChildrenWithCleanup(cleanup);
    else
        Layer::removeAllChildrenWithCleanup(cleanup);
}

void ScrollView::setViewSize(const Size& size)
{
    m_viewSize = size;
    // Node's version is named because this class's override would resize the container instead.
    Node::setContentSize(size);
}

void ScrollView::setContentSize(const Size& size)
{
    // Called by Layer::init before there is a container: that is the view's own size.
    if (!m_container)
    {
        Node::setContentSize(size);
        return;
    }
    m_container->setContentSize(size);
}

Size ScrollView::getContainerSize() const
{
    return m_container ? m_container->getContentSize() : Size();
}

void ScrollView::setContentOffset(const Point& offset, bool)
{
    Point o = offset;
    // A bounceable view takes the offset as given, even beyond the limits.
    if (!m_bounceable)
    {
        Point lo = minContainerOffset(), hi = maxContainerOffset();
        // The lower limit is applied last and wins when the content is smaller than the view. With
        // a view 200 high and content 150 high the limits are 50 and 0, so y becomes 50 and the
        // content sits at the top.
        o.x = std::max(lo.x, std::min(hi.x, o.x));
        o.y = std::max(lo.y, std::min(hi.y, o.y));
    }
    if (m_container)
        m_container->setPosition(o);
    didScroll();
}

Point ScrollView::getContentOffset() const
{
    return m_container ? m_container->getPosition() : Point();
}

Point ScrollView::minContainerOffset() const
{
    if (!m_container)
        return Point();
    Size c = m_container->getContentSize();
    // A container 500 high at scale 1 in a view 200 high gives -300, which lines up the two top
    // edges.
    return Point(m_viewSize.width - c.width * m_container->getScaleX(),
                 m_viewSize.height - c.height * m_container->getScaleY());
}

Point ScrollView::maxContainerOffset() const
{
    return Point(0, 0);
}

Rect ScrollView::getViewRect() const
{
    return nodeToWorldTransform().applyRect(Rect(0, 0, m_viewSize.width, m_viewSize.height));
}

void ScrollView::didScroll()
{
    if (m_delegate)
        m_delegate->scrollViewDidScroll(this);
}

void ScrollView::registerWithTouchDispatcher()
{
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, m_touchPriority, false);
}

bool ScrollView::onTouchBegan(Touch* touch)
{
    if (!isVisibleInTree() || !getViewRect().containsPoint(touch->getLocation()))
        return false;
    m_dragging = true;
    m_touchMoved = false;
    // Travel is measured from this point, not from step to step, so a slow drag made of tiny moves
    // still counts.
    m_touchStart = touch->getLocation();
    return true;
}

void ScrollView::onTouchMoved(Touch* touch)
{
    if (!m_dragging)
        return;
    Point total = touch->getLocation() - m_touchStart;
    // Steps of 3, 3 and 2 points in one direction start the drag at the third, with 8 travelled.
    // After that the distance is not tested again, so returning near the start keeps scrolling.
    if (!m_touchMoved && std::hypot(total.x, total.y) < kDragThreshold)
        return;
    m_touchMoved = true;
    // Only the latest step is applied; the distance covered before the threshold is not made up.
    Point d = touch->getDelta();
    if (m_direction == kDirectionVertical)
        d.x = 0;
    else if (m_direction == kDirectionHorizontal)
        d.y = 0;
    setContentOffset(getContentOffset() + d, false);
}

void ScrollView::onTouchEnded(Touch*)
{
    // m_touchMoved keeps its value until the next touch begins, so it still tells a drag from a
    // tap after the finger lifts.
    m_dragging = false;
}

void ScrollView::onTouchCancelled(Touch*)
{
    m_dragging = false;
}

void ScrollView::visit()
{
    if (!m_visible)
        return;
    if (!m_clipping)
    {
        Layer::visit();
        return;
    }
    GLView* view = Director::getInstance()->getGLView();
    Rect r = getViewRect();
    view->setScissorEnabled(true);
    view->setScissorInPoints(r.origin.x, r.origin.y, r.size.width, r.size.height);
    Layer::visit();
    // Switched off again so that nodes drawn after this view are not cut to its rectangle.
    view->setScissorEnabled(false);
}

} // namespace engine
