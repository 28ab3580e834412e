#pragma once
// A window of viewSize onto a container node that is moved by the content offset (the
// container's position). The offset runs from minContainerOffset() (the container's top
// at the view's top for a tall container: viewSize - container size) to (0, 0).
// setContentSize sizes the container. Touch: a non-swallowing handler at priority 0 that
// claims touches inside the view and drags the container along the allowed direction.
// Children are clipped to the view. Children added to the view go into the container, so they
// scroll (a layout file's page content, for instance).

#include "engine/nodes/Layer.h"

namespace engine {

class ScrollViewDelegate;

class ScrollView : public Layer
{
public:
    enum Direction
    {
        kDirectionHorizontal = 0,
        kDirectionVertical = 1,
        kDirectionBoth = 2,
    };
    // Moves shorter than this are taps.
    static constexpr float kDragThreshold = 7;

    static ScrollView* create(const Size& viewSize = Size(200, 200), Node* container = nullptr);
    ~ScrollView() override;
    bool init() override;
    virtual bool initWithViewSize(const Size& viewSize, Node* container);

    using Layer::addChild;
    void addChild(Node* child, int zOrder, int tag) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    virtual void setContainer(Node* container);
    Node* getContainer() const { return m_container; }
    virtual void setViewSize(const Size& size);
    const Size& getViewSize() const { return m_viewSize; }
    // The container's size.
    void setContentSize(const Size& size) override;
    Size getContainerSize() const;
    virtual void setContentOffset(const Point& offset, bool animated = false);
    Point getContentOffset() const;
    Point minContainerOffset() const;
    Point maxContainerOffset() const;
    void setDirection(Direction d) { m_direction = d; }
    Direction getDirection() const { return m_direction; }
    void setDelegate(ScrollViewDelegate* d) { m_delegate = d; }
    ScrollViewDelegate* getDelegate() const { return m_delegate; }
    void setBounceable(bool b) { m_bounceable = b; }
    bool isBounceable() const { return m_bounceable; }
    void setClippingToBounds(bool b) { m_clipping = b; }
    bool isClippingToBounds() const { return m_clipping; }
    bool isDragging() const { return m_dragging; }
    bool isTouchMoved() const { return m_touchMoved; }
    // The view's rectangle in world points.
    Rect getViewRect() const;

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    void visit() override;

protected:
    virtual void didScroll();
    Node* m_container = nullptr; // held
    ScrollViewDelegate* m_delegate = nullptr;
    Size m_viewSize;
    Direction m_direction = kDirectionBoth;
    bool m_bounceable = true;
    bool m_clipping = true;
    bool m_dragging = false;
    bool m_touchMoved = false;
    Point m_touchStart;
};

} // namespace engine
