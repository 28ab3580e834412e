/*
 * Implements the scene tree: ownership and order of children, transforms, stage entry and exit,
 * drawing, and access to the director's scheduler and action manager. Parents hold a reference to
 * each child, while the child's link back is a plain pointer that must be cleared on removal.
 * m_running steers the rest: it decides whether an added child enters at once and whether new
 * timers and actions start paused. Enter, exit and visit walk a copy of the child list, because
 * callbacks may change the real one.
 */
#include "engine/nodes/Node.h"

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/touch/Touch.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <set>

namespace engine {

namespace {
uint64_t g_arrival = 0;
constexpr float kPi = 3.14159265358979323846f;
} // namespace

Node* Node::create()
{
    Node* n = new Node();
    if (n->init())
        return static_cast<Node*>(n->autorelease());
    delete n;
    return nullptr;
}

Node::Node() = default;

const std::string& Node::getLayoutFile() const
{
    static const std::string none;
    return m_layoutFile ? *m_layoutFile : none;
}

void Node::setLayoutFile(const std::string& path)
{
    // Thousands of nodes come from a few dozen files: each keeps a pointer to its file's one copy.
    static std::mutex mutex;
    static std::set<std::string> paths;
    if (path.empty())
    {
        m_layoutFile = nullptr;
        return;
    }
    std::lock_guard<std::mutex> lock(mutex);
    // Set elements never move, so the pointer stays valid as more paths are added; inserting a
    // known path returns the copy already there.
    m_layoutFile = &*paths.insert(path).first;
}

Node::~Node()
{
    Director::getInstance()->getActionManager()->removeAllActionsFromTarget(this);
    // A child may outlive this node if someone else retains it, so its parent pointer is cleared
    // before the release.
    for (Node* child : m_children)
    {
        child->m_parent = nullptr;
        child->release();
    }
    m_children.clear();
    if (m_userObject)
        m_userObject->release();
}

bool Node::init()
{
    return true;
}

Scheduler* Node::scheduler()
{
    return Director::getInstance()->getScheduler();
}

void Node::setUserObject(Object* object)
{
    // The new object is retained before the old one is released, so setting the same object again
    // cannot destroy it.
    if (object)
        object->retain();
    if (m_userObject)
        m_userObject->release();
    m_userObject = object;
}

// The shorter forms fill in the child's current z and tag and pass on through the virtual
// three-argument form, so overriding that one catches them all. Null is passed along and refused
// in addChildDirect.
void Node::addChild(Node* child)
{
    addChild(child, child ? child->m_zOrder : 0, child ? child->m_tag : kInvalidTag);
}

void Node::addChild(Node* child, int zOrder)
{
    addChild(child, zOrder, child ? child->m_tag : kInvalidTag);
}

void Node::addChild(Node* child, int zOrder, int tag)
{
    addChildDirect(child, zOrder, tag);
}

void Node::addChildDirect(Node* child, int zOrder, int tag)
{
    // A null child or one that already has a parent is refused: adding it would corrupt the tree.
    if (!child || child == this || child->m_parent)
        return;
    for (const Node* up = m_parent; up; up = up->m_parent)
        if (up == child)
            return; // would make a cycle
    child->retain();
    child->m_tag = tag;
    insertChild(child, zOrder);
    // The parent link is set before onEnter, so the child can already use its world transform and
    // parent there.
    child->m_parent = this;
    if (m_running)
    {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::insertChild(Node* child, int zOrder)
{
    child->m_zOrder = zOrder;
    child->m_orderOfArrival = ++g_arrival;
    // upper_bound finds the first sibling with a greater z, which puts the child after its equals:
    // adding z 0 to -1, 0, 0, 2 inserts it at index 3. visit relies on this order.
    auto pos = std::upper_bound(m_children.begin(), m_children.end(), zOrder,
                                [](int z, const Node* n) { return z < n->m_zOrder; });
    m_children.insert(pos, child);
}

// Only the place in the list changes: no retain, release, exit or enter takes place. Passing the
// current z still moves the child behind its equals.
void Node::reorderChild(Node* child, int zOrder)
{
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end())
        return;
    m_children.erase(it);
    insertChild(child, zOrder);
}

void Node::setZOrder(int zOrder)
{
    if (m_parent)
        m_parent->reorderChild(this, zOrder);
    else
        m_zOrder = zOrder;
}

Node* Node::getChildByTag(int tag) const
{
    for (Node* c : m_children)
        if (c->m_tag == tag)
            return c;
    return nullptr;
}

// The exit and cleanup callbacks run while the child is still linked to its parent. The child is
// looked up only afterwards, because those callbacks may have changed the list and made an earlier
// iterator invalid. The autorelease gives up the reference taken in addChildDirect.
void Node::detachChild(Node* child, bool cleanup)
{
    if (m_running)
    {
        child->onExit();
    }
    if (cleanup)
        child->cleanup();
    child->m_parent = nullptr;
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it != m_children.end())
        m_children.erase(it);
    // Never deleted here: the caller may be inside the child's own callback.
    child->autorelease();
}

void Node::removeChild(Node* child, bool cleanup)
{
    if (!child || child->m_parent != this)
        return;
    detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup)
{
    if (Node* c = getChildByTag(tag))
        removeChild(c, cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup)
{
    if (m_parent)
        m_parent->removeChild(this, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup)
{
    std::vector<Node*> children;
    // The swap empties the list before any callback runs, so a child added from onExit or cleanup
    // goes into the new list and is not removed by this call.
    children.swap(m_children);
    for (Node* c : children)
    {
        if (m_running)
            c->onExit();
        if (cleanup)
            c->cleanup();
        c->m_parent = nullptr;
        c->autorelease();
    }
}

void Node::setPosition(const Point& p)
{
    m_position = p;
}

void Node::setAnchorPoint(const Point& a)
{
    m_anchor = a;
}

Point Node::getAnchorPointInPoints() const
{
    return {m_anchor.x * m_contentSize.width, m_anchor.y * m_contentSize.height};
}

void Node::setContentSize(const Size& s)
{
    m_contentSize = s;
}

void Node::setScale(float s)
{
    m_scaleX = m_scaleY = s;
}

void Node::setScaleX(float s)
{
    m_scaleX = s;
}

void Node::setScaleY(float s)
{
    m_scaleY = s;
}

void Node::setRotation(float degrees)
{
    m_rotation = degrees;
}

void Node::ignoreAnchorPointForPosition(bool ignore)
{
    m_ignoreAnchor = ignore;
}

void Node::setVisible(bool visible)
{
    m_visible = visible;
}

bool Node::isVisibleInTree() const
{
    for (const Node* n = this; n; n = n->m_parent)
        if (!n->m_visible)
            return false;
    return true;
}

void Node::setOpacity(uint8_t opacity)
{
    m_opacity = opacity;
}

void Node::setColor(const Color3B& color)
{
    m_color = color;
}

// Scales and rotates around the anchor, then places the anchor at the position. With size 100x50,
// anchor (0.5, 0.5), position (200, 100), scale 2 and no rotation, the translation is 200 - 50 * 2
// = 100 and 100 - 25 * 2 = 50.
AffineTransform Node::nodeToParentTransform() const
{
    Point ap = getAnchorPointInPoints();
    float x = m_position.x;
    float y = m_position.y;
    // Shifting by the unscaled anchor offset puts the lower-left corner at the position while
    // scale is 1 and rotation 0. At scale 2, a 100 wide node with a centred anchor starts 50
    // points further left.
    if (m_ignoreAnchor)
    {
        x += ap.x;
        y += ap.y;
    }
    // Rotation is clockwise in degrees.
    float rad = -m_rotation * kPi / 180.0f;
    float c = std::cos(rad);
    float s = std::sin(rad);
    if (m_rotation == 0)
    {
        c = 1;
        s = 0;
    }
    // The anchor offset goes through the same rotation and scale as the content, then is added
    // negated, so the anchor itself lands on x, y.
    x += c * -ap.x * m_scaleX + -s * -ap.y * m_scaleY;
    y += s * -ap.x * m_scaleX + c * -ap.y * m_scaleY;
    AffineTransform t;
    t.a = c * m_scaleX;
    t.b = s * m_scaleX;
    t.c = -s * m_scaleY;
    t.d = c * m_scaleY;
    t.tx = x;
    t.ty = y;
    return t;
}

// Applies the node's own transform first, then each ancestor's up to the root. Nothing is cached,
// so the cost grows with depth and the result is current on each call.
AffineTransform Node::nodeToWorldTransform() const
{
    AffineTransform t = nodeToParentTransform();
    for (const Node* p = m_parent; p; p = p->m_parent)
        t = t.concat(p->nodeToParentTransform());
    return t;
}

AffineTransform Node::worldToNodeTransform() const
{
    return nodeToWorldTransform().invert();
}

Rect Node::boundingBox() const
{
    return nodeToParentTransform().applyRect(Rect(0, 0, m_contentSize.width, m_contentSize.height));
}

Point Node::convertToWorldSpace(const Point& p) const
{
    return nodeToWorldTransform().apply(p);
}

Point Node::convertToNodeSpace(const Point& p) const
{
    return worldToNodeTransform().apply(p);
}

// The AR forms measure from the anchor: with a centred anchor and size 100x50, (0, 0) here means
// (50, 25) in node space.
Point Node::convertToWorldSpaceAR(const Point& p) const
{
    return convertToWorldSpace(p + getAnchorPointInPoints());
}

Point Node::convertToNodeSpaceAR(const Point& p) const
{
    return convertToNodeSpace(p) - getAnchorPointInPoints();
}

Point Node::convertTouchToNodeSpace(const Touch* touch) const
{
    return touch ? convertToNodeSpace(touch->getLocation()) : Point();
}

Point Node::convertTouchToNodeSpaceAR(const Touch* touch) const
{
    return touch ? convertToNodeSpaceAR(touch->getLocation()) : Point();
}

Point Node::getWorldCenter() const
{
    return convertToWorldSpace(Point(m_contentSize.width / 2, m_contentSize.height / 2));
}

void Node::onEnter()
{
    // Set before the children enter, so a child added by one of their callbacks is entered by
    // addChildDirect.
    m_running = true;
    // Copy: an onEnter may add or remove siblings.
    std::vector<Node*> children = m_children;
    // The extra reference keeps a child alive if a sibling's callback removes it during the loop.
    for (Node* c : children)
        c->retain();
    for (Node* c : children)
    {
        // Skips children that were removed meanwhile or have already entered by another route, so
        // none enters twice.
        if (c->m_parent == this && !c->m_running)
            c->onEnter();
    }
    for (Node* c : children)
        c->autorelease();
    // Timers and actions that were waiting paused resume here, after the children have entered.
    resumeSchedulerAndActions();
}

void Node::onEnterTransitionDidFinish()
{
    std::vector<Node*> children = m_children;
    for (Node* c : children)
        if (c->m_parent == this)
            c->onEnterTransitionDidFinish();
}

void Node::onExit()
{
    pauseSchedulerAndActions();
    // Cleared before the children exit, so a child added during their callbacks is not entered
    // into a stage being left.
    m_running = false;
    std::vector<Node*> children = m_children;
    for (Node* c : children)
        c->retain();
    for (Node* c : children)
        if (c->m_parent == this && c->m_running)
            c->onExit();
    for (Node* c : children)
        c->autorelease();
}

void Node::cleanup()
{
    stopAllActions();
    unscheduleAllSelectors();
    for (Node* c : m_children)
        c->cleanup();
}

// A hidden node returns before recording anything, so its whole subtree keeps the clip and frame
// number of its last real visit.
void Node::visit()
{
    if (!m_visible)
        return;
    GLView* view = Director::getInstance()->getGLView();
    m_visitScissorOn = view->isScissorEnabled();
    m_visitScissor = view->getScissorRect();
    m_visitFrame = Director::getInstance()->getFrameCount();
    // Negative z first, then this node, then the rest.
    size_t i = 0;
    std::vector<Node*> children = m_children;
    // The list is sorted by z, so the negative ones form its front. With z -2, -1, 0, 3 the first
    // two are drawn, then this node, and the second loop goes on from index 2.
    for (; i < children.size() && children[i]->m_zOrder < 0; ++i)
        children[i]->visit();
    draw();
    for (; i < children.size(); ++i)
        children[i]->visit();
}

void Node::draw() {}

// The timer starts paused when the node is off stage; onEnter resumes it. The key names it for
// unschedule.
void Node::schedule(Scheduler::Callback callback, const std::string& key, float interval, unsigned repeat,
                    float delay)
{
    scheduler()->schedule(std::move(callback), this, interval, repeat, delay, !m_running, key);
}

void Node::scheduleOnce(Scheduler::Callback callback, const std::string& key, float delay)
{
    scheduler()->schedule(std::move(callback), this, 0.0f, 0, delay, !m_running, key);
}

void Node::unschedule(const std::string& key)
{
    scheduler()->unschedule(key, this);
}

void Node::unscheduleAllSelectors()
{
    scheduler()->unscheduleAllForTarget(this);
}

void Node::scheduleUpdateWithPriority(int priority)
{
    scheduler()->scheduleUpdate(this, priority, !m_running);
}

void Node::unscheduleUpdate()
{
    scheduler()->unscheduleUpdate(this);
}

void Node::pauseSchedulerAndActions()
{
    scheduler()->pauseTarget(this);
    Director::getInstance()->getActionManager()->pauseTarget(this);
}

void Node::resumeSchedulerAndActions()
{
    scheduler()->resumeTarget(this);
    Director::getInstance()->getActionManager()->resumeTarget(this);
}

// Off stage the action is added paused. The same pointer is returned, or null for null, so that a
// call can be chained.
Action* Node::runAction(Action* action)
{
    if (!action)
        return nullptr;
    Director::getInstance()->getActionManager()->addAction(action, this, !m_running);
    return action;
}

void Node::stopAllActions()
{
    Director::getInstance()->getActionManager()->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action)
{
    Director::getInstance()->getActionManager()->removeAction(action);
}

void Node::stopActionByTag(int tag)
{
    Director::getInstance()->getActionManager()->removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const
{
    return Director::getInstance()->getActionManager()->getActionByTag(tag, this);
}

size_t Node::numberOfRunningActions() const
{
    return Director::getInstance()->getActionManager()->numberOfRunningActionsInTarget(this);
}

} // namespace engine
